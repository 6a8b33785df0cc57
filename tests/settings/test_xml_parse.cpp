// The XML document class: parsing with its result items, navigation, reading, escaping.
#include "XmlDocument.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Decodes as UTF-8, so the byte escapes in the tables below become single characters and not one
// character per byte.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct ErrorCase
{
    const char *text;
    // Kept apart from the error text because the two do not follow from each other: empty text is
    // not well formed, yet it has no error to show.
    bool wellFormed;
    const char *errorText;
};

// Offsets count characters from 0. When the text runs out, the second offset is the text length: 6
// for "<a><p>". When another end tag gets in the way, it points just behind that tag's "<": in
// "<a><p><b/></a>" the "</a>" starts at 10 and 11 is reported.
TEST(XmlParse, ResultItemsGiveTheExactErrorTexts)
{
    // With two faults, as in "<a><1><2></a>", the text tells of the first. A bad declaration
    // inside a DOCTYPE is reported at the start of the DOCTYPE. In "<!-->-->" the comment's
    // opening dashes cannot also close it, so its content is ">" and the document is well formed.
    const ErrorCase cases[] = {
        {"", false, ""},
        {"<?xml version=\"1.0\"?>\r\n", false, "no root element"},
        {"<a/><b/>", false, "root element has sibling"},
        {"<a><p><b/></a>", false, "start tag 'p' at offset 3 expecting end tag at offset 11"},
        {"<a><p>", false, "start tag 'p' at offset 3 expecting end tag at offset 6"},
        {"<a></x></a>", false, "lone end tag 'x' at offset 3"},
        {"<a><1></a>", false, "tag syntax error at offset 3 expecting tag name / ! or ?"},
        {"<a>< b></a>", false, "tag syntax error at offset 3 expecting tag name / ! or ?"},
        {"<a><!-- x", false, "unterminated tag at offset 3"},
        {"<a><1><2></a>", false, "tag syntax error at offset 3 expecting tag name / ! or ?"},
        {"<a><!x></a>", false, "tag syntax error at offset 3 expecting 'DOCTYPE' [ or -"},
        {"<a><!-x></a>", false, "tag syntax error at offset 3 expecting - to begin comment"},
        {"<a><![x></a>", false, "tag syntax error at offset 3 expecting 'CDATA'"},
        {"<!DOCTYPE a [<!x>]><a/>", false, "tag syntax error at offset 0 expecting markup declaration"},
        {"<a x='1", false, "unterminated tag at offset 0"},
        {"<a>text", false, "start tag 'a' at offset 0 expecting end tag at offset 7"},
        {"<a><b></b></a>", true, ""},
        {"<a><!-->--></a>", true, ""},
        {"<?xml version=\"1.0\"?>\r\n<!-- c --><!DOCTYPE a [<!ELEMENT a ANY>]><a/>", true, ""},
    };
    for (const ErrorCase &c : cases) {
        XmlDocument doc;
        // The return value and WellFormed must agree, so callers may use either.
        EXPECT_EQ(doc.SetDocText(S(c.text)), c.wellFormed) << c.text;
        EXPECT_EQ(doc.WellFormed(), c.wellFormed) << c.text;
        EXPECT_EQ(doc.ErrorText(), S(c.errorText)) << c.text;
    }
}

TEST(XmlParse, EmptyTextHasOnlyTheDocumentRecord)
{
    XmlDocument doc;
    EXPECT_FALSE(doc.SetDocText(QStringLiteral("")));
    // Record 0 stands for the document itself and is there even without any text. Elements start
    // at 1, which leaves index 0 free to mean "none".
    EXPECT_EQ(doc.RecordCount(), 1);
    EXPECT_TRUE(doc.ResultText().isEmpty());
    EXPECT_FALSE(doc.FindElem());
}

TEST(XmlParse, ItemsAreEmptyElementsWithTheirAttributes)
{
    XmlDocument doc;
    // The quote in the end tag is taken as part of the tag name, so it has to be escaped for the
    // item to stay readable as XML.
    doc.SetDocText(QStringLiteral("<a></x\"></a>"));
    EXPECT_EQ(doc.ResultText(), QStringLiteral("<lone_end_tag tagname=\"x&quot;\" offset=\"3\"/>"));
    // One text can leave several items in a row: the comment never ends, and so neither does the
    // element around it. ErrorText shows just the first of them. The offset2 of 9 is the text
    // length, 3 for the tag and 6 for the comment.
    doc.SetDocText(QStringLiteral("<a><!-- x"));
    EXPECT_EQ(doc.ResultText(),
              QStringLiteral("<unterminated_tag_syntax type=\"comment\" offset=\"3\"/>"
                             "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"9\"/>"));
}

TEST(XmlParse, UnendedElementHandsItsChildrenToItsParent)
{
    XmlDocument doc;
    // The return value is ignored on purpose: the text is not well formed, but the records made
    // from it can still be walked.
    doc.SetDocText(QStringLiteral("<a><p><b/></a>"));
    ASSERT_TRUE(doc.FindElem(QStringLiteral("a")));
    ASSERT_TRUE(doc.EnterElem());
    ASSERT_TRUE(doc.FindElem(QStringLiteral("p")));
    const XmlDocument::ElemRecord *p = doc.Record(doc.MainPos());
    EXPECT_TRUE(p->state & XmlDocument::UnendedBit);
    // The record shrinks to its start tag, the three characters of "<p>", and keeps no children;
    // what followed it now belongs to the element outside.
    EXPECT_EQ(p->length, 3);
    EXPECT_EQ(p->firstChild, 0);
    // No EnterElem comes before this: b is found as a sibling after p, although the text has it
    // inside.
    ASSERT_TRUE(doc.FindElem(QStringLiteral("b")));
    EXPECT_EQ(doc.ParentIndex(doc.MainPos()), doc.ParentPos());
    // The root has level 0, so 1 places b directly under a; as a child of p it would be 2.
    EXPECT_EQ(doc.Record(doc.MainPos())->level, 1);
    EXPECT_TRUE(doc.ErrorText().startsWith(QStringLiteral("start tag 'p'")));
}

TEST(XmlParse, StrayEndTagLeavesTheElementsAroundIt)
{
    XmlDocument doc;
    // The end tag "</c>" matches nothing that is open. It is skipped and must not close a, or d
    // would fall outside and the search below would miss it.
    doc.SetDocText(QStringLiteral("<a><b/></c><d>x</d></a>"));
    EXPECT_FALSE(doc.WellFormed());
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.EnterElem());
    EXPECT_TRUE(doc.FindElem(QStringLiteral("b")));
    EXPECT_TRUE(doc.FindElem(QStringLiteral("d")));
    EXPECT_EQ(doc.GetElemText(), QStringLiteral("x"));
}

TEST(XmlParse, TwoRootsAreBothReachable)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<a/><b/>"));
    // The second root makes the document not well formed, but it is kept as a sibling of the
    // first, so the next search reaches it by going forward.
    EXPECT_TRUE(doc.FindElem(QStringLiteral("a")));
    EXPECT_TRUE(doc.FindElem(QStringLiteral("b")));
}

TEST(XmlNavigation, SiblingsPathsAndPositions)
{
    XmlDocument doc;
    // The start tag takes 3 characters and each child 4, so the children start at 3, 7 and 11.
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<a><b/><c/><b/></a>")));
    ASSERT_TRUE(doc.FindElem(QStringLiteral("a")));
    const int a = doc.MainPos();
    ASSERT_TRUE(doc.EnterElem());
    ASSERT_TRUE(doc.FindElem(QStringLiteral("b")));
    const int first = doc.MainPos();
    ASSERT_TRUE(doc.FindElem(QStringLiteral("b")));
    const int third = doc.MainPos();
    EXPECT_NE(first, third);
    EXPECT_EQ(doc.Record(third)->start, 11);
    // The search goes forward from the current element and does not wrap round. When it fails, the
    // position stays where it was.
    EXPECT_FALSE(doc.FindElem(QStringLiteral("b")));
    EXPECT_EQ(doc.MainPos(), third);
    // Sets a as the parent with no current element, so the next search begins at its first child
    // again.
    doc.SetPosition(a, 0, 0);
    ASSERT_TRUE(doc.FindElem(QStringLiteral("c")));
    EXPECT_EQ(doc.TagNameOf(doc.MainPos()), QStringLiteral("c"));

    struct PathCase
    {
        const char *path;
        bool found;
    };
    // A predicate must be properly formed but does not choose: "b[2]", "b[0]" and "b[@x='1']" all
    // stop at the first b, while "b[" and "b[2]x" are refused. Of "b/c" just the first step is
    // taken, so the position is b and not c. Names are case-sensitive.
    const PathCase paths[] = {
        {"/b", false},   {"//b", false}, {"b[2]", true},  {"b[", false},   {"B", false},
        {"b[@x]", true}, {"b[@x='1']", true}, {"b/c", true}, {"b//c", false}, {"b]", false},
        {"b[x]", true},  {"", true},     {"b[0]", true}, {"b/@x", true},  {"b[2]x", false},
    };
    for (const PathCase &c : paths) {
        // Needed for each case, since a search starts from where the last one stopped.
        doc.SetPosition(a, 0, 0);
        EXPECT_EQ(doc.FindElem(S(c.path)), c.found) << c.path;
        if (c.found && *c.path) {
            EXPECT_EQ(doc.MainPos(), first) << c.path;
        }
    }
}

TEST(XmlNavigation, PositionsThatNameNoRecordAreRefused)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<r><a/></r>")));
    // One bad index out of the three is enough: in {0, 1, 1000} the first two are in range and the
    // third spoils the position.
    const int bad[][3] = {{99, 0, 0}, {0, -5, 0}, {0, 1, 1000}, {-1, 0, 0}};
    for (const auto &b : bad) {
        // SetPosition itself gives no sign of trouble here; each later call has to notice the bad
        // position for itself.
        doc.SetPosition(b[0], b[1], b[2]);
        EXPECT_FALSE(doc.FindElem());
        EXPECT_FALSE(doc.FindChild());
        EXPECT_FALSE(doc.EnterElem());
        EXPECT_EQ(doc.FindNode(0), 0);
        EXPECT_FALSE(doc.AppendElem(QStringLiteral("x")));
        EXPECT_FALSE(doc.RemoveElem());
        EXPECT_EQ(doc.GetElemText(), QString());
    }
    // The refused AppendElem and RemoveElem calls must not have touched the text.
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r><a/></r>"));
}

TEST(XmlNavigation, FindChildEnterAndLeave)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<r><x><y/><z/></x></r>")));
    // Right after parsing the position is at the top of the document, and there is no element to
    // leave.
    EXPECT_FALSE(doc.LeaveElem());
    // No element is current yet, so FindChild first takes the root as the current one and then
    // looks among its children.
    ASSERT_TRUE(doc.FindChild(QStringLiteral("x")));
    EXPECT_EQ(doc.TagNameOf(doc.MainPos()), QStringLiteral("r"));
    EXPECT_EQ(doc.TagNameOf(doc.ChildPos()), QStringLiteral("x"));
    // Entering moves each place up by one: the current element becomes the parent and the child
    // becomes the current one.
    ASSERT_TRUE(doc.EnterElem());
    EXPECT_EQ(doc.TagNameOf(doc.MainPos()), QStringLiteral("x"));
    ASSERT_TRUE(doc.FindChild(QStringLiteral("z")));
    // Leaving is the reverse: x goes back to being the child and r the current element. The place
    // at z is lost.
    ASSERT_TRUE(doc.LeaveElem());
    EXPECT_EQ(doc.TagNameOf(doc.MainPos()), QStringLiteral("r"));
    EXPECT_EQ(doc.TagNameOf(doc.ChildPos()), QStringLiteral("x"));
    EXPECT_EQ(doc.ParentPos(), 0);
}

TEST(XmlReading, AttributesAreScannedAndDecoded)
{
    XmlDocument doc;
    // Spaces round the equals sign, a value without quotes and an attribute without a value are
    // all accepted, and the document still counts as well formed.
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<a x = 'b&amp;c' y=plain z w=\"q&#x41;\"/>")));
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetAttr(QStringLiteral("x")), QStringLiteral("b&c"));
    EXPECT_EQ(doc.GetAttr(QStringLiteral("y")), QStringLiteral("plain"));
    // An attribute without a value gives its own name as the value.
    EXPECT_EQ(doc.GetAttr(QStringLiteral("z")), QStringLiteral("z"));
    EXPECT_EQ(doc.GetAttr(QStringLiteral("w")), QStringLiteral("qA"));
    EXPECT_EQ(doc.GetAttr(QStringLiteral("X")), QString());
    // An absent attribute gives an empty string. An attribute with an empty value compares equal
    // to that, so this result alone cannot tell them apart.
    EXPECT_EQ(doc.GetAttr(QStringLiteral("absent")), QString());
    EXPECT_EQ(doc.GetAttrName(0), QStringLiteral("x"));
    EXPECT_EQ(doc.GetAttrName(3), QStringLiteral("w"));
    EXPECT_EQ(doc.GetAttrName(4), QString());
    QString name, value;
    EXPECT_TRUE(doc.GetAttrAt(1, &name, &value));
    EXPECT_EQ(name, QStringLiteral("y"));
    EXPECT_EQ(value, QStringLiteral("plain"));
}

TEST(XmlReading, ElementTextJoinsTextAndCdata)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<r><a>1<!--c-->2<![CDATA[<]]></a><b><c/></b><d>x &lt; y</d><e/></r>")));
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.EnterElem());
    ASSERT_TRUE(doc.FindElem(QStringLiteral("a")));
    // The comment splits the text in two; it is dropped and the pieces are joined with the CDATA
    // content, "1" + "2" + "<".
    EXPECT_EQ(doc.GetElemText(), QStringLiteral("12<"));
    ASSERT_TRUE(doc.FindElem(QStringLiteral("b")));
    EXPECT_EQ(doc.GetElemText(), QString());
    ASSERT_TRUE(doc.FindElem(QStringLiteral("d")));
    EXPECT_EQ(doc.GetElemText(), QStringLiteral("x < y"));
    // InnerTextOf gives the markup as it stands in the document, where GetElemText decodes the
    // references.
    EXPECT_EQ(doc.InnerTextOf(doc.MainPos()), QStringLiteral("x &lt; y"));
    ASSERT_TRUE(doc.FindElem(QStringLiteral("e")));
    EXPECT_EQ(doc.GetElemText(), QString());
}

TEST(XmlReading, PathsOuterTextAndNodes)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<?pi x?><!DOCTYPE r><r><x/>\r\n<x>t</x>  <!--c--></r>")));
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.EnterElem());
    ASSERT_TRUE(doc.FindElem(QStringLiteral("x")));
    // The first of several elements with the same name gets no number in its path; numbering shows
    // from the second one on.
    EXPECT_EQ(doc.ElemPathOf(doc.MainPos()), QStringLiteral("/r/x"));
    // The outer text of an element runs on over the line break behind it.
    EXPECT_EQ(doc.OuterTextOf(doc.MainPos()), QStringLiteral("<x/>\r\n"));
    ASSERT_TRUE(doc.FindElem(QStringLiteral("x")));
    EXPECT_EQ(doc.ElemPathOf(doc.MainPos()), QStringLiteral("/r/x[2]"));
    // An argument of 0 accepts any kind of node. The search goes on behind the second x, so it
    // meets the two spaces first, then the comment, then the end, where it returns 0.
    EXPECT_EQ(doc.FindNode(0), int(XmlDocument::NodeWhitespace));
    EXPECT_EQ(doc.GetNodeName(), QStringLiteral("#text"));
    EXPECT_EQ(doc.FindNode(0), int(XmlDocument::NodeComment));
    EXPECT_EQ(doc.GetElemText(), QStringLiteral("c"));
    EXPECT_EQ(doc.GetNodeName(), QStringLiteral("#comment"));
    EXPECT_EQ(doc.FindNode(0), 0);

    // Back to the start of the document, because the searches below go forward too: they find
    // their nodes since they ask in document order.
    doc.SetPosition(0, 0, 0);
    EXPECT_EQ(doc.FindNode(XmlDocument::NodeProcessingInstruction), int(XmlDocument::NodeProcessingInstruction));
    EXPECT_EQ(doc.GetNodeName(), QStringLiteral("pi"));
    EXPECT_EQ(doc.FindNode(XmlDocument::NodeDocumentType), int(XmlDocument::NodeDocumentType));
    EXPECT_EQ(doc.GetNodeName(), QStringLiteral("r"));
    EXPECT_EQ(doc.FindNode(XmlDocument::NodeElement), int(XmlDocument::NodeElement));
    EXPECT_EQ(doc.GetNodeName(), QStringLiteral("r"));
}

TEST(XmlPositions, SavedPositionsAndBucketGrowth)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<r><a/><b/><c/></r>")));
    EXPECT_FALSE(doc.SavePosition(QString()));
    doc.FindElem();
    doc.EnterElem();
    doc.FindElem(QStringLiteral("a"));
    const int a = doc.MainPos();
    EXPECT_TRUE(doc.SavePosition(QStringLiteral("x")));
    doc.FindElem(QStringLiteral("b"));
    const int b = doc.MainPos();
    // Saving under a name that is already in use replaces the position, so x stands for b from
    // here on.
    EXPECT_TRUE(doc.SavePosition(QStringLiteral("x")));
    // "a", "h" and "o" fall in the same of 7 buckets; the third grows the bucket.
    doc.FindElem(QStringLiteral("c"));
    const int c = doc.MainPos();
    // The codes of the three letters are 97, 104 and 111, and each leaves 6 when divided by 7. All
    // of them have to come back after the bucket has grown.
    EXPECT_TRUE(doc.SavePosition(QStringLiteral("a")));
    EXPECT_TRUE(doc.SavePosition(QStringLiteral("h")));
    doc.SetPosition(0, 0, 0);
    EXPECT_TRUE(doc.SavePosition(QStringLiteral("o")));
    // Here b is the parent and nothing is current, so the restore below has to bring the current
    // element back by itself.
    doc.SetPosition(b, 0, 0);
    EXPECT_TRUE(doc.RestorePosition(QStringLiteral("x")));
    EXPECT_EQ(doc.MainPos(), b);
    EXPECT_TRUE(doc.RestorePosition(QStringLiteral("a")));
    EXPECT_EQ(doc.MainPos(), c);
    EXPECT_TRUE(doc.RestorePosition(QStringLiteral("h")));
    EXPECT_EQ(doc.MainPos(), c);
    EXPECT_TRUE(doc.RestorePosition(QStringLiteral("o")));
    EXPECT_EQ(doc.MainPos(), 0);
    EXPECT_EQ(doc.ParentPos(), 0);
    EXPECT_FALSE(doc.RestorePosition(QStringLiteral("y")));
    // The second argument picks another map, and x was not saved in that one.
    EXPECT_FALSE(doc.RestorePosition(QStringLiteral("x"), 3));
    // A map can be given its size once, so asking again for map 2 fails. Map 1 is refused as well
    // at this point, although the test has not used it before.
    EXPECT_TRUE(doc.ReserveMap(31, 2));
    EXPECT_FALSE(doc.ReserveMap(31, 2));
    EXPECT_FALSE(doc.ReserveMap(31, 1));
    (void)a;
}

TEST(XmlEscaping, DecodeRefs)
{
    // The exact spelling of a name is tried before any letter case, so "&aacute;" and "&Aacute;"
    // differ, while "&AACUTE;" falls back to the capital letter. A number is read up to the first
    // character that is no digit, so "&#65x;" is "A". Zero, numbers above 0x10FFFF, unknown names
    // and references without a semicolon stay as they are.
    const std::pair<const char *, const char *> cases[] = {
        {"&aacute;", "\xC3\xA1"},     {"&Aacute;", "\xC3\x81"},   {"&AACUTE;", "\xC3\x81"},
        {"&aAcute;", "\xC3\x81"},     {"&AMP;", "&"},             {"&#x41;", "A"},
        {"&#X41;", "A"},              {"&#65;", "A"},             {"&#0;", "&#0;"},
        {"&nosuch;", "&nosuch;"},     {"&amp", "&amp"},           {"&abcdefghijk;", "&abcdefghijk;"},
        {"&#x1D11E;", "\xF0\x9D\x84\x9E"}, {"&#x110000;", "&#x110000;"}, {"&#;", "&#;"},
        {"&apos;&quot;", "'\""},      {"&lArr;&larr;&LARR;", "\xE2\x87\x90\xE2\x86\x90\xE2\x87\x90"},
        {"a&\xC3\xA9;", "a&\xC3\xA9;"}, {"&#65x;", "A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XmlDocument::DecodeRefs(S(c.first)), S(c.second)) << c.first;
    // With a length of 5 just the first "&amp;" is read, and the rest is not copied either.
    EXPECT_EQ(XmlDocument::DecodeRefs(QStringLiteral("&amp;&amp;"), 5), QStringLiteral("&"));
}

TEST(XmlEscaping, EscapeCharsAndCdata)
{
    const QString t = QStringLiteral("<&>\"'");
    EXPECT_EQ(XmlDocument::EscapeChars(t, 0), QStringLiteral("&lt;&amp;&gt;\"'"));
    EXPECT_EQ(XmlDocument::EscapeChars(t, XmlDocument::EscapeQuotes), QStringLiteral("&lt;&amp;&gt;&quot;&apos;"));
    // KeepRefs leaves what already looks like a reference. "&x " has no semicolon and "& ;" has no
    // name, so their ampersands are escaped.
    EXPECT_EQ(XmlDocument::EscapeChars(QStringLiteral("&amp; &x &#65; & ;"), XmlDocument::KeepRefs),
              QStringLiteral("&amp; &amp;x &#65; &amp; ;"));
    const QString wrapped = XmlDocument::WrapCdata(QStringLiteral("a]]>b"));
    // A CDATA section cannot contain its own end mark, so the text is cut after "]]" and the ">"
    // opens a second section. Reading joins the two again, as the check on the parsed element
    // shows.
    EXPECT_EQ(wrapped, QStringLiteral("<![CDATA[a]]]]><![CDATA[>b]]>"));
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<r>") + wrapped + QStringLiteral("</r>")));
    doc.FindElem();
    EXPECT_EQ(doc.GetElemText(), QStringLiteral("a]]>b"));
    QString m;
    // NodeMarkup does not split as WrapCdata does: it refuses content that would end the section
    // early.
    EXPECT_FALSE(XmlDocument::NodeMarkup(XmlDocument::NodeCdata, QStringLiteral("]]>"), &m));
    EXPECT_TRUE(XmlDocument::NodeMarkup(XmlDocument::NodeComment, QStringLiteral("c"), &m));
    EXPECT_EQ(m, QStringLiteral("<!--c-->"));
    EXPECT_EQ(XmlDocument::IntText(-42), QStringLiteral("-42"));
}

TEST(XmlParse, OverlongNamesAndDeepNestingStayConsistent)
{
    // Tag lengths and depths beyond the packed layout's limits are held in full words.
    const QString longName(5000, QLatin1Char('n'));
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDocText(QLatin1Char('<') + longName + QStringLiteral("></") + longName + QLatin1Char('>')));
    ASSERT_TRUE(doc.FindElem(longName));
    // The name has 5000 characters, and "</" and ">" add 3.
    EXPECT_EQ(doc.Record(doc.MainPos())->endTagLen, 5003);
    QString deep;
    // The depth of 70000 is above 65535, so a level kept in 16 bits would wrap round and the last
    // check would see it.
    for (int i = 0; i < 70000; ++i)
        deep += QStringLiteral("<a>");
    for (int i = 0; i < 70000; ++i)
        deep += QStringLiteral("</a>");
    ASSERT_TRUE(doc.SetDocText(deep));
    // Records follow document order, so the last one is the innermost element. Levels start at 0,
    // hence one less than the number of elements.
    EXPECT_EQ(doc.Record(doc.RecordCount() - 1)->level, 69999);
}

} // namespace

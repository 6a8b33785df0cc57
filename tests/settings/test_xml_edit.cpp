// The XML document class: editing operations give byte-exact text, and the element index
// they keep up to date equals the index a fresh parse of the edited text builds.
#include "XmlDocument.h"

#include <QStringList>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// It ends in the same \r\n that AppendElem writes, so appended elements start on a line of their
// own.
const QString kDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

// Walks the live elements in document order (depth first).
std::vector<XmlDocument::ElemRecord> liveRecords(const XmlDocument &doc)
{
    // Holds copies of the records, so a caller can compare them without going back to the
    // document.
    std::vector<XmlDocument::ElemRecord> out;
    // Without any records there is no record 0 to start from.
    if (doc.RecordCount() == 0)
        return out;
    std::vector<int> stack;
    int r = doc.Record(0)->firstChild;
    while (r) {
        out.push_back(*doc.Record(r));
        if (doc.Record(r)->firstChild) {
            r = doc.Record(r)->firstChild;
            continue;
        }
        // From a last child, climb to the nearest ancestor that has a next sibling; reaching index
        // 0, the document, ends the walk.
        while (r && doc.Record(r)->next == 0)
            r = doc.Record(r)->parent;
        r = r ? doc.Record(r)->next : 0;
    }
    return out;
}

::testing::AssertionResult indexMatchesReparse(const XmlDocument &doc)
{
    // The result of SetDocText is not looked at, so text that does not parse as well formed, such
    // as after an unended tag, can still be compared.
    XmlDocument fresh;
    fresh.SetDocText(doc.DocText());
    const auto a = liveRecords(doc);
    const auto b = liveRecords(fresh);
    // Record 0 is not among the live records, so its length needs a check of its own.
    if (doc.Record(0)->length != doc.DocText().size())
        return ::testing::AssertionFailure() << "document length " << doc.Record(0)->length;
    // The loop reads b at the indices of a, so the sizes have to agree first.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " elements kept, " << b.size() << " parsed in\n"
                                             << doc.DocText().toStdString();
    for (size_t i = 0; i < a.size(); ++i) {
        // Record numbers are left out of the comparison; the links count only through the order of
        // the walk. Start offsets show whether an edit shifted later elements: putting <c/> before
        // <b/> in <r><a><b/></a></r> moves b from 6 to 10.
        if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].startTagLen != b[i].startTagLen
            || a[i].endTagLen != b[i].endTagLen || a[i].level != b[i].level)
            return ::testing::AssertionFailure()
                << "element " << i << ": kept " << a[i].start << "/" << a[i].length << "/" << a[i].startTagLen << "/"
                << a[i].endTagLen << "/" << a[i].level << ", parsed " << b[i].start << "/" << b[i].length << "/"
                << b[i].startTagLen << "/" << b[i].endTagLen << "/" << b[i].level << " in\n"
                << doc.DocText().toStdString();
    }
    return ::testing::AssertionSuccess();
}

TEST(XmlEdit, AppendIntoDeclarationOnlyDocument)
{
    XmlDocument doc;
    doc.SetDocText(kDecl);
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("PresetMarkers")));
    EXPECT_EQ(doc.DocText(), kDecl + QStringLiteral("<PresetMarkers/>\r\n"));
    // The appended element is the current one; entering it makes it the parent, so the next append
    // goes inside. That splits the empty tag into a start and an end tag with a line end after the
    // start tag.
    ASSERT_TRUE(doc.EnterElem());
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("ipAddr")));
    EXPECT_EQ(doc.DocText(), kDecl + QStringLiteral("<PresetMarkers>\r\n<ipAddr/>\r\n</PresetMarkers>\r\n"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("ipAddr")));
    EXPECT_EQ(doc.DocText(), kDecl + QStringLiteral("<PresetMarkers>\r\n<ipAddr/>\r\n<ipAddr/>\r\n</PresetMarkers>\r\n"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    EXPECT_TRUE(doc.WellFormed());
}

TEST(XmlEdit, SetAttrInsertsBeforeSlashAndRequotes)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<r><a/><b k='v' j=w /></r>"));
    // FindElem makes the root current and EnterElem makes it the parent, so the next FindElem
    // searches among its children. Most tests here open this way.
    doc.FindElem();
    doc.EnterElem();
    doc.FindElem(QStringLiteral("a"));
    ASSERT_TRUE(doc.SetAttr(QStringLiteral("x"), QStringLiteral("1")));
    ASSERT_TRUE(doc.SetAttr(QStringLiteral("y"), QStringLiteral("<\"'&>")));
    doc.FindElem(QStringLiteral("b"));
    // A value is replaced together with its quotes: both 'v' and the unquoted w come out in double
    // quotes, and the space before the slash stays.
    ASSERT_TRUE(doc.SetAttr(QStringLiteral("k"), QStringLiteral("new")));
    ASSERT_TRUE(doc.SetAttr(QStringLiteral("j"), 7));
    EXPECT_EQ(doc.DocText(),
              QStringLiteral("<r><a x=\"1\" y=\"&lt;&quot;&apos;&amp;&gt;\"/><b k=\"new\" j=\"7\" /></r>"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    // With neither a parent nor a current element there is nothing to set an attribute on, so the
    // call must refuse.
    doc.SetPosition(0, 0, 0);
    EXPECT_FALSE(doc.SetAttr(QStringLiteral("z"), QStringLiteral("1")));
}

TEST(XmlEdit, SetAttrOnBareAttributeKeepsItsName)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<a checked/>"));
    doc.FindElem();
    // The value is joined to the existing name; no second "checked" is added.
    ASSERT_TRUE(doc.SetAttr(QStringLiteral("checked"), QStringLiteral("yes")));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<a checked=\"yes\"/>"));
    EXPECT_TRUE(doc.SetDocText(doc.DocText()));
}

TEST(XmlEdit, SetAttrStaysInsideABrokenTag)
{
    // A stray quote (not after "=") has no effect on where the tag ends; the attribute
    // scan must not run past it either.
    XmlDocument doc;
    // If the quote before x opened a value, it would pair with the one before q, and the tag of a
    // would swallow b.
    ASSERT_TRUE(doc.SetDocText(QStringLiteral("<r><a 'x/><b k=\"1\"/><?p 'q?></r>")));
    doc.FindElem();
    doc.EnterElem();
    doc.FindElem(QStringLiteral("a"));
    ASSERT_TRUE(doc.SetAttr(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r><a 'x k=\"v\"/><b k=\"1\"/><?p 'q?></r>"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    EXPECT_EQ(doc.FindNode(XmlDocument::NodeProcessingInstruction), int(XmlDocument::NodeProcessingInstruction));
    // The processing instruction is now the target, and its attribute goes in before "?>" just as
    // an element's goes in before "/>".
    ASSERT_TRUE(doc.SetAttr(doc.MainPos(), QStringLiteral("t"), QStringLiteral("1")));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r><a 'x k=\"v\"/><b k=\"1\"/><?p 'q t=\"1\"?></r>"));
    EXPECT_TRUE(indexMatchesReparse(doc));
}

TEST(XmlEdit, AppendWithDataEscapesOrWrapsAndRefusals)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<r/>"));
    doc.FindElem();
    doc.EnterElem();
    // Element text keeps its quotes as they are, while SetAttr escapes them.
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("t"), QStringLiteral("a<b&\"c'")));
    // A CDATA section cannot contain "]]>", so the data is cut between "]]" and ">" and spread
    // over two sections, which together read x]]>y.
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("c"), QStringLiteral("x]]>y"), XmlDocument::AsCdata));
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("n"), 42));
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("s"), QString(), XmlDocument::SpaceBeforeSlash));
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("u"), QString(), XmlDocument::Unended));
    // An unended element has no end tag to close its text, so data with this flag is refused and
    // the document stays as it was.
    EXPECT_FALSE(doc.AppendElem(QStringLiteral("u"), QStringLiteral("d"), XmlDocument::Unended));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r>\r\n<t>a&lt;b&amp;\"c'</t>\r\n<c><![CDATA[x]]]]><![CDATA[>y]]></c>\r\n"
                                            "<n>42</n>\r\n<s />\r\n<u>\r\n</r>"));
    XmlDocument fresh;
    fresh.SetDocText(QStringLiteral("<r/>"));
    // AsChild needs a current element, and none has been found yet in this document.
    EXPECT_FALSE(fresh.AppendElem(QStringLiteral("x"), QString(), XmlDocument::AsChild));
}

TEST(XmlEdit, AsChildBeforeAndNoLineEnd)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<r><a></a></r>"));
    doc.FindElem();
    doc.EnterElem();
    ASSERT_TRUE(doc.FindElem(QStringLiteral("a")));
    doc.EnterElem();
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("b"), QString(), XmlDocument::NoLineEnd));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r><a><b/></a></r>"));
    // <r> and <a> take three characters each, so b starts at 6.
    EXPECT_EQ(doc.Record(doc.MainPos())->start, 6);
    // Before is relative to the current element b. The new c then becomes current, which is why
    // the AsChild append below lands in c.
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("c"), QString(), XmlDocument::Before | XmlDocument::NoLineEnd));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r><a><c/><b/></a></r>"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("d"), QString(), XmlDocument::AsChild));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r><a><c>\r\n<d/>\r\n</c><b/></a></r>"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    // With no parent and no current element, Before means the very start of the document.
    doc.SetPosition(0, 0, 0);
    ASSERT_TRUE(doc.AppendElem(QStringLiteral("first"), QString(), XmlDocument::Before));
    EXPECT_TRUE(doc.DocText().startsWith(QStringLiteral("<first/>\r\n<r>")));
    EXPECT_TRUE(indexMatchesReparse(doc));
}

TEST(XmlEdit, SetElemText)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<r><a/><b><c/></b><d>old</d></r>"));
    doc.FindElem();
    doc.EnterElem();
    doc.FindElem(QStringLiteral("a"));
    ASSERT_TRUE(doc.SetElemText(doc.MainPos(), QStringLiteral("x<y")));
    doc.FindElem(QStringLiteral("b"));
    // An element that has child elements refuses text; the full text checked below shows b
    // unchanged.
    EXPECT_FALSE(doc.SetElemText(doc.MainPos(), QStringLiteral("no")));
    doc.FindElem(QStringLiteral("d"));
    ASSERT_TRUE(doc.SetElemText(doc.MainPos(), 5));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r><a>x&lt;y</a><b><c/></b><d>5</d></r>"));
    EXPECT_TRUE(indexMatchesReparse(doc));
}

TEST(XmlEdit, RemoveElemTakesItsLineEnd)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<r>\r\n<a/>\r\n<b/>\r\n<c/>\r\n</r>"));
    doc.FindElem();
    doc.EnterElem();
    doc.FindElem(QStringLiteral("a"));
    const int a = doc.MainPos();
    doc.FindElem(QStringLiteral("b"));
    // Saved on b, the element about to be removed, so that restoring it afterwards has to fail.
    ASSERT_TRUE(doc.SavePosition(QStringLiteral("gone")));
    ASSERT_TRUE(doc.RemoveElem());
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r>\r\n<a/>\r\n<c/>\r\n</r>"));
    // After a removal the previous sibling becomes current; when a, the first child, is removed
    // below, there is none and the position is 0.
    EXPECT_EQ(doc.MainPos(), a);
    EXPECT_FALSE(doc.RestorePosition(QStringLiteral("gone")));
    EXPECT_TRUE(indexMatchesReparse(doc));
    doc.SetPosition(doc.ParentPos(), a, 0);
    ASSERT_TRUE(doc.RemoveElem());
    EXPECT_EQ(doc.MainPos(), 0);
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r>\r\n<c/>\r\n</r>"));
    EXPECT_TRUE(indexMatchesReparse(doc));
}

TEST(XmlEdit, MarkupNodesAndRemoval)
{
    XmlDocument doc;
    doc.SetDocText(QStringLiteral("<r><a/><z/></r>"));
    doc.FindElem();
    doc.EnterElem();
    doc.FindElem(QStringLiteral("a"));
    EXPECT_TRUE(doc.SetElemMarkup(QStringLiteral("<b>1</b><c/>")));
    EXPECT_EQ(doc.DocText(), QStringLiteral("<r><a><b>1</b><c/></a><z/></r>"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    // Markup with an unclosed element is reported as a failure. Whether the text changed is left
    // open here; the index has to match it in either case.
    EXPECT_FALSE(doc.SetElemMarkup(QStringLiteral("<b>")));
    EXPECT_TRUE(indexMatchesReparse(doc));
    // White space around the markup is accepted, and the inserted element becomes current.
    EXPECT_TRUE(doc.InsertMarkup(QStringLiteral("  <m x='1'><n/></m> ")));
    EXPECT_EQ(doc.TagNameOf(doc.MainPos()), QStringLiteral("m"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    // InsertMarkup takes a single element, unlike SetElemMarkup, which accepted two siblings
    // above.
    EXPECT_FALSE(doc.InsertMarkup(QStringLiteral("<p/><q/>"), XmlDocument::AsChild));
    EXPECT_TRUE(indexMatchesReparse(doc));
    ASSERT_TRUE(doc.InsertNode(XmlDocument::NodeComment, QStringLiteral("note")));
    EXPECT_EQ(doc.CurrentNodeKind(), int(XmlDocument::NodeComment));
    EXPECT_TRUE(doc.DocText().contains(QStringLiteral("<!--note-->\r\n")));
    EXPECT_TRUE(indexMatchesReparse(doc));
    // The comment is the current node, so its own text is replaced, not that of an element.
    ASSERT_TRUE(doc.SetElemText(doc.MainPos(), QStringLiteral("changed")));
    EXPECT_TRUE(doc.DocText().contains(QStringLiteral("<!--changed-->")));
    ASSERT_TRUE(doc.RemoveNode());
    EXPECT_FALSE(doc.DocText().contains(QStringLiteral("changed")));
    EXPECT_TRUE(indexMatchesReparse(doc));
    // For an element node the text is the inside of the tag, so attributes can come along with the
    // name.
    ASSERT_TRUE(doc.InsertNode(XmlDocument::NodeElement, QStringLiteral("e k=\"v\"")));
    EXPECT_EQ(doc.GetAttr(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_TRUE(indexMatchesReparse(doc));
    // RemoveNode works on an element as well as on a comment.
    ASSERT_TRUE(doc.RemoveNode());
    EXPECT_TRUE(indexMatchesReparse(doc));
}

// Random edits: after every step the kept index equals the index of a fresh parse.
TEST(XmlEdit, RandomEditSequencesKeepTheIndexExact)
{
    // The fixed seed makes a failure repeatable. The generator runs on across rounds, so a later
    // round depends on all draws before it and cannot be replayed alone.
    std::mt19937 rng(12345);
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("cc")};
    for (int round = 0; round < 60; ++round) {
        XmlDocument doc;
        doc.SetDocText(kDecl + QStringLiteral("<root/>\r\n"));
        doc.FindElem();
        for (int step = 0; step < 60; ++step) {
            const QString name = names[int(rng() % 3)];
            const int op = int(rng() % 12);
            const int flagBits[] = {0, XmlDocument::NoLineEnd, XmlDocument::Before, XmlDocument::SpaceBeforeSlash};
            const int flags = flagBits[rng() % 4];
            // Results of the edits are ignored: an edit may be refused in the current position,
            // and the index must hold then too.
            switch (op) {
            case 0:
            case 1:
                doc.AppendElem(name, (rng() % 2) ? QString() : QStringLiteral("d&<"), flags);
                break;
            case 2:
                doc.AppendElem(name, QString(), flags | XmlDocument::AsChild);
                break;
            case 3:
                doc.EnterElem();
                break;
            case 4:
                doc.LeaveElem();
                break;
            case 5:
                doc.SetAttr(name, QString::number(rng() % 1000));
                break;
            case 6:
                // Zero to three characters, so empty text is covered as well.
                doc.SetElemText(doc.MainPos(), QString(int(rng() % 4), QLatin1Char('x')));
                break;
            case 7:
                // Top-level elements are never removed, so the root stays for the whole round.
                if (doc.ParentPos() != 0)
                    doc.RemoveElem();
                break;
            case 8:
                doc.FindElem();
                break;
            case 9:
                // Before is masked out, so markup is inserted only with no flag, NoLineEnd or
                // SpaceBeforeSlash.
                doc.InsertMarkup(QStringLiteral("<m><n/></m>"), flags & ~XmlDocument::Before);
                break;
            case 10:
                if (doc.ParentPos() != 0)
                    doc.SetElemMarkup(QStringLiteral("<p>1</p>\r\n<q/>"));
                break;
            case 11:
                // Keeps the parent but drops the current element, so that later steps also run
                // with nothing selected.
                doc.SetPosition(doc.ParentPos(), 0, 0);
                break;
            }
            // Checked after each step and fatal, so the message names the first edit that broke
            // the index.
            ASSERT_TRUE(indexMatchesReparse(doc)) << "round " << round << " step " << step << " op " << op;
        }
    }
}

} // namespace

// The XML document class against the reference readers: for a corpus of documents that
// xmllint accepts, the class finds them well formed and reads the same elements,
// attributes and texts as Python's ElementTree.
#include "XmlDocument.h"

#include "QtPrinters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each document is loaded and compared element by element. Elements are paired by position, so
// expected.json has to list them in the same depth-first order as the walk below.
TEST(XmlCorpus, ReadsWhatElementTreeReads)
{
    QTemporaryDir dir;
    QProcess gen;
    gen.start(QStringLiteral(MORAVEL_PYTHON),
              {QStringLiteral(MORAVEL_SOURCE_DIR "/tests/settings/xml_corpus.py"), dir.path(), QStringLiteral("300")});
    // This also returns false when the process could not be started, so a missing Python ends the
    // test here.
    ASSERT_TRUE(gen.waitForFinished(120000)) << "not within 120 s";
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    QFile f(dir.path() + QStringLiteral("/expected.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray docs = QJsonDocument::fromJson(f.readAll()).array();
    // A file that is not valid JSON gives an empty array, and the loop would then pass without
    // comparing anything.
    ASSERT_GT(docs.size(), 300);
    for (const QJsonValue &d : docs) {
        const QJsonObject doc = d.toObject();
        const QString file = doc.value(QStringLiteral("file")).toString();
        SCOPED_TRACE(file.toStdString());
        XmlDocument xml;
        ASSERT_TRUE(xml.LoadFile(file.toUtf8())) << xml.ErrorText().toStdString();
        EXPECT_TRUE(xml.ErrorText().startsWith(QStringLiteral("UTF-8 length "))) << xml.ErrorText().toStdString();
        // Elements in document order (depth first).
        std::vector<int> order;
        // Record 0 stands for the document itself, so no element has index 0 and a zero link means
        // "none".
        int r = xml.Record(0)->firstChild;
        while (r) {
            order.push_back(r);
            if (xml.Record(r)->firstChild) {
                r = xml.Record(r)->firstChild;
                continue;
            }
            // Climb until some ancestor has a next sibling. In <r><a/><b/></r>, b has none, nor
            // has r, whose parent is 0, so the walk ends.
            while (r && xml.Record(r)->next == 0)
                r = xml.Record(r)->parent;
            r = r ? xml.Record(r)->next : 0;
        }
        const QJsonArray elements = doc.value(QStringLiteral("elements")).toArray();
        // Fatal, because the loop indexes order by positions in elements.
        ASSERT_EQ(int(order.size()), elements.size());
        for (int i = 0; i < elements.size(); ++i) {
            const QJsonObject e = elements[i].toObject();
            const int rec = order[size_t(i)];
            // The attribute and text getters below take no record, so rec must be the current
            // element first.
            xml.SetPosition(xml.ParentIndex(rec), rec, 0);
            EXPECT_EQ(xml.TagNameOf(rec), e.value(QStringLiteral("tag")).toString());
            const QJsonArray attrs = e.value(QStringLiteral("attrs")).toArray();
            for (int a = 0; a < attrs.size(); ++a) {
                QString name, value;
                ASSERT_TRUE(xml.GetAttrAt(a, &name, &value));
                EXPECT_EQ(name, attrs[a].toArray()[0].toString());
                EXPECT_EQ(value, attrs[a].toArray()[1].toString());
                EXPECT_EQ(xml.GetAttr(name), value);
            }
            // One index past the expected attributes must fail, which catches extra ones.
            EXPECT_FALSE(xml.GetAttrAt(attrs.size(), nullptr, nullptr));
            const QJsonValue text = e.value(QStringLiteral("text"));
            if (!text.isNull())
                EXPECT_EQ(xml.GetElemText(), text.toString()) << xml.OuterTextOf(rec).toStdString();
            else
                EXPECT_EQ(xml.GetElemText(), QString());
        }
    }
}

} // namespace

// The JSON reader gives what Qt's parser gives (document, error and offset) for repeated keys
// of every kind, and under LeakSanitizer shows that no dropped object or array is lost; a key
// with a raw NUL byte is refused.
#include "JsonDocumentReader.h"

#include <gtest/gtest.h>

namespace {

QByteArray manyMembers()
{
    // Twenty members: past the size at which the sort of the keys stops being stable.
    QByteArray text = "{";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 10; ++i)
            text += QByteArray(text.size() > 1 ? "," : "") + "\"k" + QByteArray::number(i) + "\":{\"v\":"
                + QByteArray::number(round * 10 + i) + "}";
    return text + "}";
}

// A text with NUL bytes in it, whole.
template <int N>
QByteArray withNul(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

struct Case
{
    const char *name;
    QByteArray json;
    QJsonParseError::ParseError error;
    int offset;
    QByteArray document; // compact, empty when none
};

TEST(JsonDocumentReader, GivesWhatQtGivesForRepeatedKeys)
{
    const Case cases[] = {
        {"object dropped for a number", R"({"a":{"b":1},"a":2})", QJsonParseError::NoError, 0, R"({"a":2})"},
        {"number dropped for an object", R"({"a":2,"a":{"b":1}})", QJsonParseError::NoError, 0, R"({"a":{"b":1}})"},
        {"array dropped, another key between", R"({"a":[1,[2]],"b":0,"a":[3]})", QJsonParseError::NoError, 0,
         R"({"a":[3],"b":0})"},
        {"three objects, the last kept", R"({"a":{},"a":{},"a":{}})", QJsonParseError::NoError, 0, R"({"a":{}})"},
        {"repeat inside a dropped value", R"([{"x":{"y":{},"y":1},"x":true}])", QJsonParseError::NoError, 0,
         R"([{"x":true}])"},
        {"repeat inside a kept value", R"({"x":{"y":[],"y":1}})", QJsonParseError::NoError, 0, R"({"x":{"y":1}})"},
        {"escaped key equal to a plain one", R"({"\u0061":{},"a":1})", QJsonParseError::NoError, 0, R"({"a":1})"},
        {"lone surrogate equal to U+FFFD", "{\"\\ud800\":{},\"\xef\xbf\xbd\":1}", QJsonParseError::NoError, 0,
         "{\"\xef\xbf\xbd\":1}"},
        {"twenty members", manyMembers(), QJsonParseError::NoError, 0,
         R"({"k0":{"v":10},"k1":{"v":11},"k2":{"v":12},"k3":{"v":13},"k4":{"v":14},)"
         R"("k5":{"v":15},"k6":{"v":16},"k7":{"v":17},"k8":{"v":18},"k9":{"v":19}})"},
        {"error after the closed object", R"({"a":{"b":1},"a":2} x)", QJsonParseError::GarbageAtEnd, 20, ""},
        {"comma before the end", R"({"a":{},"a":1,})", QJsonParseError::MissingObject, 15, ""},
        {"object never closed", R"({"a":{},"a":1)", QJsonParseError::TerminationByNumber, 13, ""},
        {"bad number in the dropped value", R"({"a":[-],"a":1})", QJsonParseError::IllegalNumber, 7, ""},
        {"too deep in the dropped value", "{\"a\":" + QByteArray(1100, '[') + QByteArray(1100, ']') + ",\"a\":1}",
         QJsonParseError::DeepNesting, 1029, ""},
        {"no repeat", R"([{"a":[],"b":[]}])", QJsonParseError::NoError, 0, R"([{"a":[],"b":[]}])"},
        // Qt would give objects whose keys are out of order (its comparison stops at a NUL).
        {"raw NUL in a key", withNul("{\"a\0b\":1}"), QJsonParseError::IllegalUTF8String, 2, ""},
        {"raw NUL in a nested key", withNul("[{\"x\":1,\"y\":{\"\0\":[]}}]"),
         QJsonParseError::IllegalUTF8String, 14, ""},
        {"escaped NUL in keys", R"({"\u0000a":{},"\u0000b":1})", QJsonParseError::NoError, 0,
         R"({"\u0000a":{},"\u0000b":1})"},
        {"raw NUL in a value", withNul("{\"a\":\"x\0y\"}"), QJsonParseError::NoError, 0,
         R"({"a":"x\u0000y"})"},
    };
    for (const Case &c : cases) {
        QJsonParseError error{};
        const QJsonDocument doc = JsonDocumentReader::fromJson(c.json, &error);
        EXPECT_EQ(error.error, c.error) << c.name;
        EXPECT_EQ(error.offset, c.offset) << c.name;
        EXPECT_EQ(doc.isNull() ? QByteArray() : doc.toJson(QJsonDocument::Compact), c.document) << c.name;
        // Qt is given a text of the same length, so that its offsets stay those of the input.
        EXPECT_EQ(JsonDocumentReader::withoutDroppedContainers(c.json).size(), c.json.size()) << c.name;
    }
}

TEST(JsonDocumentReader, OverwritesOnlyTheValuesQtDrops)
{
    const struct
    {
        QByteArray json;
        QByteArray given;
    } cases[] = {
        {R"({"a":{"b":1},"a":2})", R"({"a":0      ,"a":2})"},
        {R"([{"x":{"y":{},"y":1},"x":true}])", R"([{"x":0             ,"x":true}])"},
        {R"({"a":2,"a":{"b":1}})", R"({"a":2,"a":{"b":1}})"},
        {R"({"a":{},"a":1)", R"({"a":{},"a":1)"},
        {R"({"a":"x","b":[1]})", R"({"a":"x","b":[1]})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JsonDocumentReader::withoutDroppedContainers(c.json).toStdString(), c.given.toStdString());
}

} // namespace

/*
 * Tests XmlRpcCodec's writer and reader. Calls, responses and faults are written, then parsed
 * back, with each value's type checked. Hand-written bodies cover forms other servers produce:
 * untyped values, i4, dashed dates, wrapped base64, namespaced nil and entities. Bodies that are
 * not a single well-formed response must be refused, and each refusal must come with an error
 * text. These include HTML, truncation, bad scalars, extra roots, entity expansion and deep
 * nesting.
 */
#include <QDateTime>
#include <QTest>

#include "platform/XmlRpcCodec.h"

class tst_XmlRpcCodec : public QObject
{
    Q_OBJECT

private slots:
    void callKeepsParameterOrderAndTypes()
    {
        // The parameters are an empty string, text with markup characters, an int, a bool and a
        // struct. Each must come back in place with its type.
        const QByteArray xml = XmlRpcCodec::writeCall(QStringLiteral("LogIn"),
            {QString(), QStringLiteral("a<b&c"), 7, true, QVariantMap{{QStringLiteral("limit"), QStringLiteral("100")}}});
        const auto call = XmlRpcCodec::readCall(xml);
        QVERIFY(call);
        QCOMPARE(call->methodName, QStringLiteral("LogIn"));
        QCOMPARE(call->parameters.size(), 5);
        QCOMPARE(call->parameters.at(0).typeId(), QMetaType::QString);
        QCOMPARE(call->parameters.at(0).toString(), QString());
        QCOMPARE(call->parameters.at(1).toString(), QStringLiteral("a<b&c"));
        QCOMPARE(call->parameters.at(2).typeId(), QMetaType::Int);
        QCOMPARE(call->parameters.at(3).typeId(), QMetaType::Bool);
        QCOMPARE(call->parameters.at(4).toMap().value(QStringLiteral("limit")).typeId(), QMetaType::QString);
        QVERIFY(xml.contains("<string></string>")); // an empty text is still a typed string
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        // Non-ASCII letters, CR/LF, tab, quotes and the CDATA end sequence must all survive
        // escaping.
        QTest::newRow("string") << QVariant(QStringLiteral("Grüße\r\n\t \"quoted\" ]]>"));
        // Spelled as an expression so the literal stays an int while reaching the smallest 32-bit
        // value.
        QTest::newRow("int") << QVariant(-2147483647 - 1);
        // 2^40 does not fit 32 bits, so it needs the 64-bit integer type.
        QTest::newRow("i8") << QVariant(qlonglong(1) << 40);
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("double") << QVariant(0.1);
        QTest::newRow("dateTime") << QVariant(QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30)));
        QTest::newRow("base64") << QVariant(QByteArray("\x00\xff\x10", 3));
        // nil is represented as a QVariant holding nullptr.
        QTest::newRow("nil") << QVariant::fromValue(nullptr);
        QTest::newRow("array") << QVariant(QVariantList{1, QStringLiteral("x"), QVariantList{}});
        QTest::newRow("struct") << QVariant(QVariantMap{{QStringLiteral("a"), 1},
                                                         {QStringLiteral("b"), QVariantMap{{QStringLiteral("c"), false}}}});
    }
    void valuesRoundTrip()
    {
        QFETCH(QVariant, value);
        QString error;
        const auto response = XmlRpcCodec::readResponse(XmlRpcCodec::writeResponse(value), &error);
        QVERIFY2(response, qPrintable(error));
        QVERIFY(!response->isFault);
        // QVariant equality can match numbers of different types, so the type is compared on its
        // own first.
        QCOMPARE(response->value.typeId(), value.typeId());
        QCOMPARE(response->value, value);
    }

    void readsWhatOtherServersWrite_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QVariant>("expected");
        auto wrap = [](const char *value) {
            return QByteArray("<?xml version=\"1.0\"?>\n<methodResponse>\n<params>\n<param>\n") + value
                   + "\n</param>\n</params>\n</methodResponse>\n";
        };
        // A value with no type element is a string, and its surrounding spaces are kept.
        QTest::newRow("untyped value is a string") << wrap("<value>  plain text </value>") << QVariant(QStringLiteral("  plain text "));
        QTest::newRow("empty untyped value") << wrap("<value></value>") << QVariant(QString());
        // Inside a typed int, the surrounding spaces are ignored.
        QTest::newRow("i4") << wrap("<value><i4> 12 </i4></value>") << QVariant(12);
        QTest::newRow("dashed dateTime") << wrap("<value><dateTime.iso8601>2026-12-16T10:20:30</dateTime.iso8601></value>")
                                         << QVariant(QDateTime(QDate(2026, 12, 16), QTime(10, 20, 30)));
        // A line break inside the base64 text must not stop the decoding.
        QTest::newRow("wrapped base64") << wrap("<value><base64>AAH+\n/w==</base64></value>") << QVariant(QByteArray("\x00\x01\xfe\xff", 4));
        QTest::newRow("namespaced nil") << wrap("<value><ex:nil xmlns:ex=\"http://ws.apache.org/xmlrpc/namespaces/extensions\"/></value>")
                                        << QVariant::fromValue(nullptr);
        QTest::newRow("entities") << wrap("<value><string>&lt;b&gt; &amp; &#233;</string></value>") << QVariant(QStringLiteral("<b> & é"));
    }
    void readsWhatOtherServersWrite()
    {
        QFETCH(QByteArray, body);
        QFETCH(QVariant, expected);
        QString error;
        const auto response = XmlRpcCodec::readResponse(body, &error);
        QVERIFY2(response, qPrintable(error));
        QCOMPARE(response->value, expected);
        // The raw body is kept unchanged alongside the parsed value.
        QCOMPARE(response->body, body);
    }

    void fault()
    {
        const auto response = XmlRpcCodec::readResponse(XmlRpcCodec::writeFault(4, QStringLiteral("Too many parameters")));
        QVERIFY(response);
        QVERIFY(response->isFault);
        QCOMPARE(response->faultCode, 4);
        QCOMPARE(response->faultString, QStringLiteral("Too many parameters"));
    }

    void refusesWhatIsNoResponse_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html block page") << QByteArray("<html><body>Blocked by block.opendns.com</body></html>");
        QTest::newRow("plain text") << QByteArray("Service Unavailable");
        // Cutting 20 bytes removes closing tags, so the document ends early.
        QTest::newRow("truncated") << XmlRpcCodec::writeResponse(QStringLiteral("abc")).chopped(20);
        QTest::newRow("unknown type") << QByteArray("<methodResponse><params><param><value><float>1</float></value></param></params></methodResponse>");
        QTest::newRow("bad int") << QByteArray("<methodResponse><params><param><value><int>12x</int></value></param></params></methodResponse>");
        // 99999999999 is beyond the 32-bit range of int and must not wrap.
        QTest::newRow("int overflow") << QByteArray("<methodResponse><params><param><value><int>99999999999</int></value></param></params></methodResponse>");
        QTest::newRow("bad boolean") << QByteArray("<methodResponse><params><param><value><boolean>yes</boolean></value></param></params></methodResponse>");
        QTest::newRow("bad base64") << QByteArray("<methodResponse><params><param><value><base64>*!*</base64></value></param></params></methodResponse>");
        // A value may hold only one typed child.
        QTest::newRow("two values") << QByteArray("<methodResponse><params><param><value><int>1</int><int>2</int></value></param></params></methodResponse>");
        QTest::newRow("fault without code") << QByteArray("<methodResponse><fault><value><struct></struct></value></fault></methodResponse>");
        // Anything after the complete root element, even another response, makes the body invalid.
        QTest::newRow("second root") << (XmlRpcCodec::writeResponse(1) + "<methodResponse/>");
        // Entities that expand into each other would multiply the text. A body declaring them must
        // be refused.
        QTest::newRow("entity expansion") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
            "<methodResponse><params><param><value>&b;&b;&b;</value></param></params></methodResponse>");
        // 10000 nested arrays are opened here. The first row stops there; the second closes them
        // all, so depth is refused even in a complete document.
        QByteArray deep = "<methodResponse><params><param>";
        for (int i = 0; i < 10000; ++i)
            deep += "<value><array><data>";
        QTest::newRow("nesting without end") << deep;
        for (int i = 0; i < 10000; ++i)
            deep += "</data></array></value>";
        QTest::newRow("nesting too deep") << (deep + "</param></params></methodResponse>");
    }
    void refusesWhatIsNoResponse()
    {
        QFETCH(QByteArray, body);
        QString error;
        QVERIFY(!XmlRpcCodec::readResponse(body, &error));
        // Every refusal must explain itself through the error text.
        QVERIFY(!error.isEmpty());
    }

    void controlCharactersAreDroppedSoTheDocumentStaysWellFormed()
    {
        // 0x01 and 0x1f cannot appear in an XML 1.0 document, so the writer leaves them out and
        // "abc" comes back.
        const auto response = XmlRpcCodec::readResponse(XmlRpcCodec::writeResponse(QStringLiteral("a\x01" "b\x1f" "c")));
        QVERIFY(response);
        QCOMPARE(response->value.toString(), QStringLiteral("abc"));
    }
};

QTEST_GUILESS_MAIN(tst_XmlRpcCodec)
#include "tst_XmlRpcCodec.moc"

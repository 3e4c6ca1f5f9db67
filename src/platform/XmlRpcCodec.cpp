/*
 * Encodes XML-RPC method calls, responses and faults from QVariant values, and decodes calls and
 * responses back into them. The writers wrap their body with writeDocument and recurse through
 * writeValue, which maps each variant type to an XML-RPC tag and escapes text with xmlSafe and
 * writeText. Each read uses one Reader per body: readRoot, then a fixed descent of expectStart,
 * nextStartElement and expectEnd that matches the expected element order. readValue, readTyped,
 * readArray and readStruct handle nested values up to XmlRpcCodec::maxDepth, and readEpilog checks
 * what follows the root. The first failure is kept in Reader::error and turns the whole result
 * into nullopt with that message.
 */
#include "platform/XmlRpcCodec.h"

#include <QDateTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The compact XML-RPC date-time form, with no zone; readTyped falls back to full ISO 8601 when
// this form does not match.
const QString dateTimeFormat = QStringLiteral("yyyyMMdd'T'HH:mm:ss");

// XML 1.0 cannot carry most control characters, nor unpaired surrogates: they are dropped.
QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Works on UTF-16 units. A high surrogate followed by a low one is copied as a pair, and the
    // low unit is skipped. A lone surrogate half, U+FFFE and U+FFFF are dropped, and below U+0020
    // only tab, LF and CR survive, so "a\x01b" becomes "ab".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        out += c;
    }
    return out;
}

// A reader turns a raw CR into LF (XML end-of-line handling), so CRs are written as references.
void writeText(QXmlStreamWriter &xml, const QString &element, const QString &text)
{
    xml.writeStartElement(element);
    // Splitting on CR turns "a\r\nb" into the pieces "a" and "\nb". They are written as "a", the
    // reference &#13; and "\nb", so a reader gets the CR back.
    const QStringList pieces = xmlSafe(text).split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        xml.writeCharacters(pieces.at(i));
    }
    xml.writeEndElement();
}

void writeValue(QXmlStreamWriter &xml, const QVariant &value)
{
    xml.writeStartElement(QStringLiteral("value"));
    // The tag is chosen from the variant's exact type id; any type not listed, such as QString,
    // falls to default and is written as its toString text in <string>.
    switch (value.typeId()) {
    case QMetaType::Bool:
        xml.writeTextElement(QStringLiteral("boolean"), value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        xml.writeTextElement(QStringLiteral("int"), QString::number(value.toInt()));
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    // Unsigned and wide integers go through qlonglong: values in int range use <int> and the rest
    // use <i8>, so 3000000000 is written as <i8>.
    case QMetaType::ULong: {
        const qlonglong n = value.toLongLong();
        const bool fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        xml.writeTextElement(fits ? QStringLiteral("int") : QStringLiteral("i8"), QString::number(n));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        xml.writeTextElement(QStringLiteral("double"),
                             QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        break;
    case QMetaType::QDateTime:
        xml.writeTextElement(QStringLiteral("dateTime.iso8601"), value.toDateTime().toString(dateTimeFormat));
        break;
    case QMetaType::QByteArray:
        // Base64 output is ASCII only, so reading it as Latin-1 keeps it unchanged.
        xml.writeTextElement(QStringLiteral("base64"), QString::fromLatin1(value.toByteArray().toBase64()));
        break;
    case QMetaType::QVariantList:
    // A QStringList goes through toList and is written as an array of <string> values.
    case QMetaType::QStringList:
        xml.writeStartElement(QStringLiteral("array"));
        xml.writeStartElement(QStringLiteral("data"));
        for (const QVariant &element : value.toList())
            writeValue(xml, element);
        xml.writeEndElement();
        xml.writeEndElement();
        break;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        xml.writeStartElement(QStringLiteral("struct"));
        const QVariantMap map = value.toMap();
        // Members are written in the map's key order, and each name goes through writeText so it
        // is escaped like any string.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            xml.writeStartElement(QStringLiteral("member"));
            writeText(xml, QStringLiteral("name"), it.key());
            writeValue(xml, it.value());
            xml.writeEndElement();
        }
        xml.writeEndElement();
        break;
    }
    case QMetaType::UnknownType:
    // An invalid variant and a null pointer both become <nil/>, which readTyped reads back as a
    // variant holding nullptr.
    case QMetaType::Nullptr:
        xml.writeEmptyElement(QStringLiteral("nil"));
        break;
    default:
        writeText(xml, QStringLiteral("string"), value.toString());
        break;
    }
    xml.writeEndElement();
}

QByteArray writeDocument(const std::function<void(QXmlStreamWriter &)> &body)
{
    // The writer appends straight into the returned buffer, between the XML declaration and the
    // end of the document.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    body(xml);
    xml.writeEndDocument();
    return out;
}

/** Recursive-descent reader over QXmlStreamReader; the first error ends reading. */
class Reader
{
public:
    explicit Reader(const QByteArray &body) : xml(body) {}

    QXmlStreamReader xml;
    QString error;

    // Only the first reason is kept, so the failures reported while callers unwind do not replace
    // it; returning false lets calls chain with &&.
    bool fail(const QString &why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }

    /** Moves to the next start element, skipping whitespace and comments; false at an end element. */
    bool nextStartElement()
    {
        while (!xml.atEnd()) {
            // Comments, processing instructions and the document start are skipped. Non-whitespace
            // text fails, and so does a DTD or an entity-reference token.
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!xml.isWhitespace())
                    return fail(QStringLiteral("unexpected text"));
                break;
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                return fail(QStringLiteral("document type declarations are not accepted"));
            default:
                break;
            }
        }
        // The end of input also returns false, just like an end element; expectEnd and readRoot
        // tell the two apart through isEndElement and hasError.
        return false;
    }

    bool expectStart(QStringView name)
    {
        if (!nextStartElement())
            return fail(QStringLiteral("expected <%1>").arg(name));
        if (xml.name() != name)
            return fail(QStringLiteral("expected <%1>, found <%2>").arg(name, xml.name()));
        return true;
    }

    /** Reads up to the end of the current element; only whitespace and comments may come before it. */
    bool expectEnd()
    {
        if (nextStartElement())
            return fail(QStringLiteral("unexpected <%1>").arg(xml.name()));
        // At the end of input without an end tag, isEndElement is not true, so this returns false
        // even with no recorded error.
        return error.isEmpty() && !xml.hasError() && xml.isEndElement();
    }

    QString elementText()
    {
        // ErrorOnUnexpectedElement makes a child element such as <string><b/></string> a reader
        // error instead of skipping it.
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            fail(xml.errorString());
        return text;
    }

    /** At <value>: reads it whole. */
    QVariant readValue(int depth)
    {
        // Depth counts the nesting of arrays and structs: their elements are read at depth + 1 and
        // a top-level value at 0, which bounds recursion on deeply nested input.
        if (depth > XmlRpcCodec::maxDepth) {
            fail(QStringLiteral("values nest too deeply"));
            return {};
        }
        // text gathers the character data of an untyped value, and typed records that one child
        // element was read. Whitespace around a typed child is allowed, but any other text beside
        // it fails.
        QString text;
        bool typed = false;
        QVariant result;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::Characters:
                if (typed && !xml.isWhitespace()) {
                    fail(QStringLiteral("text beside a typed value"));
                    return {};
                }
                text += xml.text();
                break;
            case QXmlStreamReader::StartElement:
                if (typed || !text.trimmed().isEmpty()) {
                    fail(QStringLiteral("more than one value in <value>"));
                    return {};
                }
                typed = true;
                result = readTyped(depth);
                if (!error.isEmpty())
                    return {};
                break;
            case QXmlStreamReader::EndElement:
                // An untyped value is its text with surrounding whitespace kept, so <value> a
                // </value> gives " a ".
                return typed ? result : QVariant(text);
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("document type declarations are not accepted"));
                return {};
            default:
                break;
            }
        }
        // The input ended before </value>.
        fail(xml.hasError() ? xml.errorString() : QStringLiteral("unterminated <value>"));
        return {};
    }

    QVariant readTyped(int depth)
    {
        const QString type = xml.name().toString();
        if (type == u"string")
            return elementText();
        if (type == u"int" || type == u"i4") {
            bool ok = false;
            const int n = elementText().trimmed().toInt(&ok);
            // toInt reports failure for values outside int, so <int>3000000000</int> is an error
            // rather than a wrapped number.
            return ok ? QVariant(n) : (fail(QStringLiteral("bad <%1>").arg(type)), QVariant());
        }
        if (type == u"i8") {
            bool ok = false;
            const qlonglong n = elementText().trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : (fail(QStringLiteral("bad <i8>")), QVariant());
        }
        if (type == u"boolean") {
            const QString t = elementText().trimmed();
            if (t == u"1" || t == u"0")
                return QVariant(t == u"1");
            fail(QStringLiteral("bad <boolean>"));
            return {};
        }
        if (type == u"double") {
            bool ok = false;
            const double d = elementText().trimmed().toDouble(&ok);
            return ok ? QVariant(d) : (fail(QStringLiteral("bad <double>")), QVariant());
        }
        if (type == u"dateTime.iso8601") {
            const QString t = elementText().trimmed();
            // The compact form is tried first, then full ISO 8601 with dashes or a zone.
            QDateTime dt = QDateTime::fromString(t, dateTimeFormat);
            if (!dt.isValid())
                dt = QDateTime::fromString(t, Qt::ISODate);
            return dt.isValid() ? QVariant(dt) : (fail(QStringLiteral("bad <dateTime.iso8601>")), QVariant());
        }
        if (type == u"base64") {
            QByteArray data = elementText().toLatin1();
            // Line-wrapping whitespace is removed first, because AbortOnBase64DecodingErrors
            // rejects any character outside the base64 alphabet.
            data.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
            auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? QVariant(*decoded) : (fail(QStringLiteral("bad <base64>")), QVariant());
        }
        if (type == u"nil") {
            // <nil/> must be empty; it yields a variant holding nullptr, the same value writeValue
            // turns into <nil/>.
            if (!elementText().isEmpty())
                fail(QStringLiteral("bad <nil>"));
            return QVariant::fromValue(nullptr);
        }
        if (type == u"array")
            return readArray(depth);
        if (type == u"struct")
            return readStruct(depth);
        fail(QStringLiteral("unknown value type <%1>").arg(type));
        return {};
    }

    QVariant readArray(int depth)
    {
        // The <array> start tag has already been read, and its only child must be <data>.
        if (!expectStart(u"data"))
            return {};
        QVariantList list;
        // The loop ends when nextStartElement meets </data> or fails; <value> is the only element
        // allowed inside.
        while (nextStartElement()) {
            if (xml.name() != u"value") {
                fail(QStringLiteral("expected <value> in <data>"));
                return {};
            }
            list.append(readValue(depth + 1));
            if (!error.isEmpty())
                return {};
        }
        if (!error.isEmpty() || !expectEnd()) // </data> was read; now </array>
            return (fail(QStringLiteral("unterminated <array>")), QVariant());
        return list;
    }

    QVariant readStruct(int depth)
    {
        QVariantMap map;
        // Each member is <name> then <value>, and the expectEnd after the value consumes
        // </member>. For a repeated name, insert keeps the last value.
        while (nextStartElement()) {
            if (xml.name() != u"member")
                return (fail(QStringLiteral("expected <member> in <struct>")), QVariant());
            if (!expectStart(u"name"))
                return {};
            // elementText leaves the reader on </name>, so the next expectStart finds <value>.
            const QString name = elementText();
            if (!expectStart(u"value"))
                return {};
            QVariant value = readValue(depth + 1);
            if (!error.isEmpty() || !expectEnd())
                return (fail(QStringLiteral("bad <member>")), QVariant());
            map.insert(name, value);
        }
        if (!error.isEmpty())
            return {};
        return map;
    }

    /** Reads the prolog and the root element's start tag. */
    bool readRoot(QStringView rootName)
    {
        // The first start element is the root; nextStartElement skips the XML declaration and
        // comments before it.
        if (!nextStartElement())
            return fail(xml.hasError() ? xml.errorString() : QStringLiteral("no root element"));
        if (xml.name() != rootName)
            return fail(QStringLiteral("root element is <%1>, not <%2>").arg(xml.name(), rootName));
        return true;
    }

    /** After the root's end tag: only whitespace, comments and the end of the document may follow. */
    bool readEpilog()
    {
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement || (token == QXmlStreamReader::Characters && !xml.isWhitespace()))
                return fail(QStringLiteral("content after the root element"));
        }
        // A premature-end error is tolerated here; any other reader error fails.
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return fail(xml.errorString());
        return error.isEmpty();
    }
};

} // namespace

QByteArray XmlRpcCodec::writeCall(const QString &methodName, const QVariantList &parameters)
{
    // Each parameter becomes one <param>, in order; an empty list still writes an empty <params>.
    return writeDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("methodCall"));
        writeText(xml, QStringLiteral("methodName"), methodName);
        xml.writeStartElement(QStringLiteral("params"));
        for (const QVariant &parameter : parameters) {
            xml.writeStartElement(QStringLiteral("param"));
            writeValue(xml, parameter);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray XmlRpcCodec::writeResponse(const QVariant &value)
{
    return writeDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("methodResponse"));
        xml.writeStartElement(QStringLiteral("params"));
        xml.writeStartElement(QStringLiteral("param"));
        writeValue(xml, value);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray XmlRpcCodec::writeFault(int faultCode, const QString &faultString)
{
    return writeDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("methodResponse"));
        xml.writeStartElement(QStringLiteral("fault"));
        // The struct holds exactly the faultCode and faultString members, with the types
        // readResponse checks for.
        writeValue(xml, QVariantMap{{QStringLiteral("faultCode"), faultCode},
                                    {QStringLiteral("faultString"), faultString}});
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

std::optional<XmlRpcResponse> XmlRpcCodec::readResponse(const QByteArray &body, QString *error)
{
    Reader reader(body);
    XmlRpcResponse response;
    response.body = body;
    response.isXmlRpc = true;
    // After the root, one child element decides the form: <params> with one <param><value>, or
    // <fault> with a struct value.
    bool ok = reader.readRoot(u"methodResponse") && reader.nextStartElement();
    if (ok && reader.xml.name() == u"params") {
        ok = reader.expectStart(u"param") && reader.expectStart(u"value");
        if (ok)
            response.value = reader.readValue(0);
        // The two expectEnd calls also reject a second <param>, since nextStartElement would find
        // its start tag where </params> should be.
        ok = ok && reader.error.isEmpty() && reader.expectEnd() /* </param> */ && reader.expectEnd() /* </params> */;
    } else if (ok && reader.xml.name() == u"fault") {
        ok = reader.expectStart(u"value");
        const QVariant fault = ok ? reader.readValue(0) : QVariant();
        const QVariantMap members = fault.toMap();
        const QVariant code = members.value(QStringLiteral("faultCode"));
        const QVariant string = members.value(QStringLiteral("faultString"));
        // faultCode may have been read from <int> or <i8>, and faultString from <string> or from
        // an untyped value, both of which give a QString. A struct without faultString fails.
        ok = ok && reader.error.isEmpty() && fault.typeId() == QMetaType::QVariantMap
             && (code.typeId() == QMetaType::Int || code.typeId() == QMetaType::LongLong)
             && string.typeId() == QMetaType::QString;
        if (!ok)
            reader.fail(QStringLiteral("malformed <fault>"));
        response.isFault = true;
        // These fields are filled in even when the fault is malformed, but the error set above
        // makes the function return nullopt.
        response.faultCode = code.toInt();
        response.faultString = string.toString();
        response.value = fault;
        ok = ok && reader.expectEnd(); // </fault>
    } else if (ok) {
        ok = reader.fail(QStringLiteral("expected <params> or <fault>"));
    }
    // </methodResponse> must come next, and after it only whitespace, comments or the end of
    // input.
    ok = ok && reader.expectEnd() /* </methodResponse> */ && reader.readEpilog();
    if (!ok) {
        if (error)
            *error = reader.error.isEmpty() ? reader.xml.errorString() : reader.error;
        return std::nullopt;
    }
    return response;
}

std::optional<XmlRpcCodec::Call> XmlRpcCodec::readCall(const QByteArray &body, QString *error)
{
    Reader reader(body);
    Call call;
    bool ok = reader.readRoot(u"methodCall") && reader.expectStart(u"methodName");
    if (ok)
        call.methodName = reader.elementText().trimmed();
    ok = ok && reader.error.isEmpty();
    // <params> is optional: when </methodCall> follows the name directly, nextStartElement returns
    // false and the call has no parameters.
    if (ok && reader.nextStartElement()) {
        if (reader.xml.name() != u"params")
            ok = reader.fail(QStringLiteral("expected <params>"));
        while (ok && reader.nextStartElement()) {
            // Each pass reads one <param> and its <value>, and expectEnd then consumes </param>;
            // the loop stops at </params>.
            ok = reader.xml.name() == u"param" && reader.expectStart(u"value");
            if (ok)
                call.parameters.append(reader.readValue(0));
            ok = ok && reader.error.isEmpty() && reader.expectEnd();
        }
        ok = ok && reader.error.isEmpty() && reader.expectEnd(); // </methodCall>
    }
    ok = ok && reader.error.isEmpty() && reader.readEpilog();
    if (!ok) {
        if (error)
            *error = reader.error.isEmpty() ? reader.xml.errorString() : reader.error;
        return std::nullopt;
    }
    return call;
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/XmlRpcResponse.h"

/**
 * Writes and reads XML-RPC documents. Reading is strict: anything that is not a well-formed
 * methodCall/methodResponse of known value types, or nests deeper than `maxDepth`, is refused.
 */
class XmlRpcCodec
{
public:
    static constexpr int maxDepth = 64;

    struct Call
    {
        QString methodName;
        QVariantList parameters;
    };

    static QByteArray writeCall(const QString &methodName, const QVariantList &parameters);
    static QByteArray writeResponse(const QVariant &value);
    static QByteArray writeFault(int faultCode, const QString &faultString);

    /** A methodResponse; on refusal nothing, with the reason in `error`. `body` is kept in the result. */
    static std::optional<XmlRpcResponse> readResponse(const QByteArray &body, QString *error = nullptr);
    /** A methodCall (the stand-in service reads the calls it serves). */
    static std::optional<Call> readCall(const QByteArray &body, QString *error = nullptr);
};

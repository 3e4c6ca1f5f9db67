#pragma once

#include <QString>
#include <QUrl>
#include <QVariantList>

/**
 * One XML-RPC call: the endpoint, the method name and the ordered parameters.
 * Values are QVariants: QString, int, qint64 (i8), bool, double, QDateTime (dateTime.iso8601),
 * QByteArray (base64), QVariantList/QStringList (array), QVariantMap (struct) and
 * QVariant::fromValue(nullptr) (nil).
 */
struct XmlRpcRequest
{
    QUrl endpoint;
    QString methodName;
    QVariantList parameters;
};

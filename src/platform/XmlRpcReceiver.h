#pragma once

#include "platform/XmlRpcResponse.h"

/**
 * Told of the outcome of each connection opened for it, on the main thread; every notification
 * names its connection. A failed exchange whose answer had a body is reported twice: first the
 * failure, then the body as a response of the same connection. An authentication challenge is
 * reported once, as a failure: its page is not the service's answer.
 */
class XmlRpcReceiver
{
public:
    virtual ~XmlRpcReceiver() = default;
    virtual void xmlRpcResponse(const XmlRpcResponse &response) = 0;
    virtual void xmlRpcFailure(const XmlRpcFailure &failure) = 0;
};

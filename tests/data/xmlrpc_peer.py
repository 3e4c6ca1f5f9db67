"""An independent XML-RPC peer for the client's tests: Python's standard xmlrpc.server on loopback.

Prints "PORT <n>" once it listens, then serves until killed.
"""
import sys
import xmlrpc.client
from xmlrpc.server import SimpleXMLRPCRequestHandler, SimpleXMLRPCServer


class Handler(SimpleXMLRPCRequestHandler):
    rpc_paths = ("/xml-rpc",)

    def log_message(self, *args):
        pass


def echo(*params):
    """Answers its parameters back as one array, so the test sees what the server decoded."""
    return list(params)


def describe(*params):
    """The Python type name of each parameter."""
    return [type(p).__name__ for p in params]


def fail(code, text):
    raise xmlrpc.client.Fault(code, text)


def huge(size):
    return "x" * size


def values():
    return {
        "text": "Grüße & <tags>",
        "number": 42,
        "negative": -7,
        "yes": True,
        "no": False,
        "ratio": 0.25,
        "when": xmlrpc.client.DateTime("20261216T10:20:30"),
        "bytes": xmlrpc.client.Binary(b"\x00\x01\xfe\xff"),
        "list": [1, "two", [3]],
        "nothing": None,
        "empty": "",
    }


server = SimpleXMLRPCServer(("127.0.0.1", 0), requestHandler=Handler, allow_none=True, logRequests=False)
for function in (echo, describe, fail, huge, values):
    server.register_function(function)
print("PORT", server.server_address[1], flush=True)
server.serve_forever()

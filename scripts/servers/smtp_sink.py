#!/usr/bin/python3
"""A throwaway SMTP sink for the mail tests.

Listens on 127.0.0.1 on two free ports: a plain one that offers AUTH without encryption (a careless client would
send its password there) and one that offers STARTTLS and AUTH only after it. Every accepted message is stored as
one JSON file in the spool folder: envelope, headers, decoded body text, attachments (base64) and the raw message.
Every login attempt is stored as auth-<n>.json with the login name and whether the link was encrypted. A login
succeeds when the password is "pw-" followed by the login name.
"""
import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import signal
import ssl
import uuid

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def write_json(folder, name, record):
    temporary = os.path.join(folder, "." + name + ".tmp")
    with open(temporary, "w", encoding="utf-8") as out:
        json.dump(record, out)
    os.replace(temporary, os.path.join(folder, name))


class Authenticator:
    def __init__(self, spool):
        self.spool = spool

    def __call__(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = auth_data.login.decode("utf-8", "replace")
        accepted = auth_data.password == b"pw-" + auth_data.login
        write_json(self.spool, "auth-%s.json" % uuid.uuid4().hex,
                   {"login": login, "tls": session.ssl is not None, "accepted": accepted})
        return AuthResult(success=accepted, handled=False, auth_data=auth_data)


class SpoolHandler:
    def __init__(self, spool, sink):
        self.spool = spool
        self.sink = sink

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = []
        for part in message.iter_attachments():
            attachments.append({
                "filename": part.get_filename(),
                "content_type": part.get_content_type(),
                "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
            })
        headers = {}
        for key, value in message.items():
            headers.setdefault(key.lower(), []).append(str(value))
        login = None
        if session.auth_data is not None and hasattr(session.auth_data, "login"):
            login = session.auth_data.login.decode("utf-8", "replace")
        record = {
            "sink": self.sink,
            "tls": session.ssl is not None,
            "login": login,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": headers,
            "subject": str(message["subject"] or ""),
            "body": body.get_content() if body is not None else None,
            "attachments": attachments,
            "raw": base64.b64encode(raw).decode("ascii"),
        }
        write_json(self.spool, "msg-%s.json" % uuid.uuid4().hex, record)
        return "250 Message accepted for delivery"


async def serve(args):
    loop = asyncio.get_running_loop()
    authenticator = Authenticator(args.spool)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)

    def plain():
        return SMTP(SpoolHandler(args.spool, "plain"), hostname="chv-sink", authenticator=authenticator,
                    auth_require_tls=False, loop=loop)

    def starttls():
        return SMTP(SpoolHandler(args.spool, "starttls"), hostname="chv-sink", authenticator=authenticator,
                    tls_context=context, require_starttls=False, auth_require_tls=True, loop=loop)

    plain_server = await loop.create_server(plain, "127.0.0.1", 0)
    tls_server = await loop.create_server(starttls, "127.0.0.1", 0)
    ports = "%d %d\n" % (plain_server.sockets[0].getsockname()[1], tls_server.sockets[0].getsockname()[1])
    temporary = args.ports_file + ".tmp"
    with open(temporary, "w") as out:
        out.write(ports)
    os.replace(temporary, args.ports_file)

    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    loop.add_signal_handler(signal.SIGINT, stop.set)
    await stop.wait()
    plain_server.close()
    tls_server.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--spool", required=True)
    parser.add_argument("--ports-file", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()

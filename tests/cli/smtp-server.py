#!/usr/bin/python3
"""A real SMTP server on loopback for the mail tests (aiosmtpd). It prints its
port, keeps every message it accepts in FOLDER as a mail client reads it
(subject decoded, body, attachment bytes, type and name), can refuse
recipients and require a login (and, refusing one, repeat what the client
sent, as careless servers do), and stops when its standard input closes."""
import argparse
import base64
import email
import email.policy
import json
import os
import socket
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Keeper:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = set(refused)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.refused:
            return "550 5.1.1 <%s>: Recipient address rejected: no such mailbox here" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        seen = {
            "from": envelope.mail_from,
            "to": envelope.rcpt_tos,
            "subject": str(message["subject"]),
            "headers": [k for k in message.keys()],
            "body": "",
            "attachments": [],
        }
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_filename():
                name = "attachment-%d" % len(seen["attachments"])
                with open(os.path.join(self.folder, name), "wb") as f:
                    f.write(part.get_payload(decode=True))
                seen["attachments"].append(
                    {"file": name, "type": part.get_content_type(), "name": part.get_filename()})
            elif part.get_content_type() == "text/plain":
                seen["body"] = part.get_content()
        path = os.path.join(self.folder, "message.json")
        with open(path + ".part", "w", encoding="utf-8") as f:
            json.dump(seen, f, ensure_ascii=False)
        with open(os.path.join(self.folder, "message.eml"), "wb") as f:
            f.write(envelope.original_content)
        os.rename(path + ".part", path)
        return "250 2.0.0 Message accepted"


def login(user, password, echo):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user
              and auth_data.password.decode() == password)
        if ok or not echo:
            return AuthResult(success=ok, handled=False)
        sent = base64.b64encode(b"\0" + auth_data.login + b"\0" + auth_data.password).decode()
        return AuthResult(success=False, handled=False,
                          message="535 5.7.8 AUTH PLAIN %s (%s): credentials invalid" % (sent, auth_data.password.decode()))
    return check


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--login", help="USER:PASSWORD the server requires")
    parser.add_argument("--echo-auth", action="store_true", help="a refused login's reply repeats it")
    args = parser.parse_args()
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    options = {}
    if args.login:
        user, password = args.login.split(":", 1)
        options = dict(auth_required=True, auth_require_tls=False, authenticator=login(user, password, args.echo_auth))
    controller = Controller(Keeper(args.folder, args.refuse), hostname="127.0.0.1", port=port, **options)
    controller.start()
    print(port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()

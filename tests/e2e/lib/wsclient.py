#!/usr/bin/env python3
"""A tiny game-server client for the end-to-end tests: device sign-in over HTTP, then envelopes
over the WebSocket (client frames masked, as the protocol asks). Python's standard library only.

    wsclient.py PORT KEY DEVICE_ID COMMAND...   commands, one JSON envelope each:
      '{"friends_add": {"ids": ["..."]}}'       sent with a fresh cid; the answer is printed
    wsclient.py PORT KEY DEVICE_ID --whoami     prints the account's user id
"""
import base64, json, os, socket, struct, sys, urllib.request


def sign_in(port, key, device_id):
    request = urllib.request.Request(
        f"http://127.0.0.1:{port}/v1/auth/device",
        data=json.dumps({"id": device_id, "create": True, "username": ""}).encode(),
        headers={"Authorization": "Basic " + base64.b64encode(f"{key}:".encode()).decode(),
                 "Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.load(answer)


class Socket:
    def __init__(self, port, token):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        nonce = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /v1/socket?token={token}&status=false HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
                           f"Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: {nonce}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise RuntimeError("the server closed the upgrade")
            head += chunk
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("no upgrade: " + head.decode(errors="replace"))
        self.cid = 0

    def _send(self, opcode, data):
        mask = os.urandom(4)
        n = len(data)
        header = bytes([0x80 | opcode])
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("the server closed the socket")
            data += chunk
        return data

    def _frame(self):
        first, second = self._exact(2)
        n = second & 0x7F
        if n == 126:
            n = struct.unpack(">H", self._exact(2))[0]
        elif n == 127:
            n = struct.unpack(">Q", self._exact(8))[0]
        return first & 0x0F, self._exact(n)

    def call(self, envelope):
        self.cid += 1
        envelope = dict(envelope, cid=str(self.cid))
        self._send(1, json.dumps(envelope).encode())
        while True:
            opcode, data = self._frame()
            if opcode == 9:
                self._send(10, data)
            elif opcode == 8:
                raise RuntimeError("the server closed the socket")
            elif opcode == 1:
                message = json.loads(data)
                if message.get("cid") == str(self.cid):
                    return message


def main():
    port, key, device_id, *commands = sys.argv[1:]
    session = sign_in(int(port), key, device_id)
    if commands == ["--whoami"]:
        print(session["user_id"])
        return
    ws = Socket(int(port), session["token"])
    for command in commands:
        print(json.dumps(ws.call(json.loads(command)), ensure_ascii=False))


if __name__ == "__main__":
    main()

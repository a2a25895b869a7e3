#!/usr/bin/env python3
"""Two players on two nodes of a cluster: presence, friendship and a direct message cross nodes.

    cluster_social.py KEY PORT_A PORT_B    player A signs in on the node at PORT_A, B at PORT_B
Prints one "ok: ..." line per step, or "FAIL: ..." and exits 1.
"""
import json, os, select, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wsclient import Socket, sign_in  # noqa: E402


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def push(ws, key, match=lambda body: True, within=20.0):
    """The next push of that key the predicate accepts; pings are answered meanwhile."""
    end = time.monotonic() + within
    while time.monotonic() < end:
        ready, _, _ = select.select([ws.sock], [], [], max(0.0, end - time.monotonic()))
        if not ready:
            break
        opcode, data = ws._frame()
        if opcode == 9:
            ws._send(10, data)
        elif opcode == 8:
            fail("the server closed the socket while " + key + " was awaited")
        elif opcode == 1:
            message = json.loads(data)
            if key in message and match(message[key]):
                return message[key]
    fail(f"no {key} push within {within} s")


def answer(ws, envelope):
    reply = ws.call(envelope)
    if "error" in reply:
        fail(f"{list(envelope)[0]} answered {reply['error']}")
    return reply


def main():
    key, port_a, port_b = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    tag = os.urandom(4).hex()
    a = sign_in(port_a, key, "cluster-social-a-" + tag)
    b = sign_in(port_b, key, "cluster-social-b-" + tag)
    ida, idb = a["user_id"], b["user_id"]
    wa, wb = Socket(port_a, a["token"]), Socket(port_b, b["token"])
    # A node records a new socket's presence after the upgrade's answer has gone out, in the order
    # of its work: once it has answered a call on A's socket, A's presence is in the cluster.
    answer(wa, {"friends_list": {"limit": 1}})

    # B follows A, who is connected to the other node: A's presence is in the answer.
    followed = answer(wb, {"status_follow": {"user_ids": [ida]}})
    if ida not in [p.get("user_id") for p in followed.get("status", {}).get("presences", [])]:
        fail(f"B following A saw no presence of A: {followed}")
    print("ok: B on one node sees A, connected to the other, online")
    answer(wa, {"status_update": {"status": json.dumps({"status": "online", "chip": "1"})}})
    joined = push(wb, "status_presence_event", lambda e: any(p.get("user_id") == ida for p in e.get("joins", [])))
    print("ok: A's status change reached B: " + json.dumps(joined["joins"][0].get("status", "")))

    # A asks B to be friends; B, on the other node, is told at once and accepts; A is told too.
    answer(wa, {"friends_add": {"ids": [idb]}})
    note = push(wb, "notifications", lambda n: any(x.get("code") == -2 for x in n.get("notifications", [])))
    print("ok: B was told of A's friend request: " + json.dumps(note["notifications"][0].get("subject", "")))
    answer(wb, {"friends_add": {"ids": [ida]}})
    push(wa, "notifications", lambda n: any(x.get("code") == -3 for x in n.get("notifications", [])))
    listed = answer(wa, {"friends_list": {"limit": 100}})
    states = {f["user"]["id"]: f.get("state") for f in listed.get("friends", {}).get("friends", [])}
    if states.get(idb) != 0:
        fail(f"A's friends list does not hold B as a friend: {listed}")
    print("ok: A and B are friends")

    # A writes to B in their direct channel; B reads it on the other node.
    channel = answer(wa, {"channel_join": {"target": idb, "type": 2}})["channel"]
    content = json.dumps({"message": "merhaba " + tag})
    answer(wa, {"channel_message_send": {"channel_id": channel["id"], "content": content}})
    message = push(wb, "channel_message", lambda m: m.get("content") == content)
    if message.get("sender_id") != ida:
        fail(f"the message reached B with another sender: {message}")
    print("ok: A's direct message reached B")

    # A's last socket closes: B sees A leave.
    wa.sock.close()
    push(wb, "status_presence_event", lambda e: any(p.get("user_id") == ida for p in e.get("leaves", [])))
    print("ok: B saw A go offline")
    print(f"users {ida} {idb}")


if __name__ == "__main__":
    main()

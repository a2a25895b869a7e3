#!/usr/bin/env bash
# Bot matches that the bot opens: its first throw reaches the client during the 5-second
# opponent-found wait, before the deal. A scene dump taken once the opening throw has played
# must show the deal with that throw on it: the thrown card on top of the dealt pile (or the pile
# gone to the bot when it captured), the opponent's hand one card short, the player's hand whole,
# and the opponent's plate showing the bot's picture.
. "$(dirname "$0")/lib/common.sh"
MATCHES=3
# The bot throws 1.5 s of game time after the start (no grace), well inside the client's wait,
# and 1.5 s after each throw later on; a player's turn is never thrown for them while the dump
# holds autoplay.
start_server s --bot-wait 1 --bot-delay 0.15 --start-grace 0 --bot-opens --turn-time 120

{
  for i in $(seq 1 $MATCHES); do
    # The table shows when the opponent-found sequence ends. The opening throw has played once
    # the player's turn runs (its ring round the own plate), however late the bot's message came;
    # the deal, the throw and its one second are over 3 s later.
    echo "waitfor 600 Table/MyPlate visible"
    echo "autoplay off"
    echo "waitfor 600 Table/MyPlate/TurnRing visible"
    echo "wait 3"
    echo "dump"
    echo "autoplay on"
    echo "waitfor 900 GameEnd visible"
  done
  # Autoplay ends the run after the last match.
  echo "wait 3600"
} >"$WORK/script.txt"

client c --script "$WORK/script.txt" --autoplay --matches $MATCHES --points 21
rc=$?
log_of c >"$WORK/log.txt"

/usr/bin/python3 - "$WORK/c.out" "$WORK/log.txt" "$MATCHES" <<'PY' || exit 1
import hashlib, json, re, sys
out, log, matches = sys.argv[1], sys.argv[2], int(sys.argv[3])
dumps = [json.loads(l) for l in open(out, encoding="utf-8") if l.startswith("[")]
# The messages of each match: its start (opcode 2) and the throws (opcode 3) after it.
starts, first_throws = [], []
for line in open(log, encoding="utf-8"):
    m = re.search(r"RES : OPCODE : (\d+) Message Received : (\{.*\}) \]$", line)
    if not m: continue
    op, message = int(m.group(1)), json.loads(m.group(2))
    if op == 2 and not message.get("is_reconnect"):
        starts.append(message)
        first_throws.append(None)
    elif op == 3 and starts and first_throws[-1] is None:
        first_throws[-1] = message
# The tables seen so far are checked first: a wrong one is the likelier cause of a run that stalled.
if not dumps:
    print("bot_opens_match: no scene dump was taken"); sys.exit(1)

def flatten(nodes, out):
    for n in nodes:
        out[n["path"]] = n
        flatten(n.get("children", []), out)
    return out

def children(scene, suffix):
    node = next((n for p, n in scene.items() if p.endswith(suffix)), None)
    return [c["name"] for c in node.get("children", [])] if node else []

problems = []
for i, (dump, start, throw) in enumerate(zip(dumps, starts, first_throws), 1):
    scene = flatten(dump, {})
    if start["is_your_turn"]: problems.append(f"match {i}: the player opened, not the bot"); continue
    if not throw or throw["thrown_user"] != start["opponent_id"]:
        problems.append(f"match {i}: the first throw is not the bot's: {throw}"); continue
    captured = isinstance(throw.get("whose_collect"), str) or isinstance(throw.get("whose_pisti"), str)
    dealt = [str(c) for c in start["first_pile"] if c > 0]
    want_pile = [] if captured else dealt + [str(throw["thrown_card"])]
    pile = children(scene, "Table/Pile")
    if pile != want_pile: problems.append(f"match {i}: the pile shows {pile}, not {want_pile} (dealt {dealt}, thrown {throw['thrown_card']})")
    opponent = len(children(scene, "Table/OpponentHand"))
    if opponent != start["opponent_card_count"] - 1:
        problems.append(f"match {i}: the opponent holds {opponent} cards, not {start['opponent_card_count'] - 1}")
    mine = children(scene, "Table/MyHand")
    if mine != [str(c) for c in start["player_hand"] if c > 0]: problems.append(f"match {i}: my hand shows {mine}, not {start['player_hand']}")
    picture = next((n for p, n in scene.items() if p.endswith("Table/OpponentPlate/Picture")), {}).get("sprite")
    want_picture = "Remote/" + hashlib.md5(start["opponent_profile_url"].encode()).hexdigest()
    if picture != want_picture: problems.append(f"match {i}: the opponent's plate shows {picture}, not the bot's picture {want_picture}")
if len(dumps) != matches or len(starts) != matches:
    problems.append(f"{len(dumps)} dumps and {len(starts)} match starts for {matches} matches")
if problems:
    print("bot_opens_match: " + "; ".join(problems)); sys.exit(1)
print(f"bot_opens_match: {matches} bot-opened matches, each table right after the opening throw")
PY
[ $rc = 0 ] || fail "the client exited $rc: $(tail -n 3 "$WORK/c.err")"
[ "$(match_lines c | wc -l)" = $MATCHES ] || fail "not $MATCHES match lines: $(grep -v '^\[' "$WORK/c.out")"
check_books
echo "ok: $(match_lines c | tr '\n' ';')"

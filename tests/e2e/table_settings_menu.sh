#!/usr/bin/env bash
# The table's slide-down menu during a bot match: its settings button opens the settings panel in
# its table variant; chat turned off there, the chat button says so and points back to the menu
# ("Sohbetiniz kapalı. Sağ üstteki ayarlar menüsünden açabilirsiniz."); its leave button asks
# "MASADAN AYRIL".
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 1 --bot-delay 0.05
cat >"$WORK/script.txt" <<'EOF'
waitfor 120 Intro hidden
wait 1
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/FiftyOne
waitfor 120 Table/MyPlate visible
wait 8
tap Table/SettingsToggle
wait 1
tap Table/SettingsMenuHolder/SettingsMenu/Settings
wait 1
expect Settings/Area visible
expect Settings/Area/ForGame visible
expect Settings/Area/ForLobby hidden
tap Settings/Area/Chat/On
wait 0.3
tap Settings/Area/ForGame/BackToTable
wait 0.5
expect Settings/Area hidden
tap Table/ChatToggleArea/Chat
waitfor 5 Popups/Layer/Popup/Title text=BİLGİLENDİRME
dump
tap Popups/Layer/Popup/OkArea/Ok
wait 0.5
tap Table/SettingsToggle
wait 1
tap Table/SettingsMenuHolder/SettingsMenu/Leave
waitfor 5 Popups/Layer/Popup/Title text=MASADAN AYRIL
tap Popups/Layer/Popup/OkCancelArea/Cancel
quit
EOF
client c --script "$WORK/script.txt" || fail "the client exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
/usr/bin/python3 - "$WORK/c.out" <<'PY' || exit 1
import json, sys
dumps = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.startswith("[")]
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
texts = [n.get("text") for r in dumps[0] for n in nodes(r) if n.get("path") == "Popups/Layer/Popup/Info"]
if texts != ["Sohbetiniz kapalı.\nSağ üstteki ayarlar\nmenüsünden açabilirsiniz."]:
    print(f"FAIL: the chat button said {texts}"); sys.exit(1)
PY
DB="$WORK/s/zarvento.db"
check_books "$DB"
echo "ok: the table's menu opens the settings and the leave prompt; chat off is pointed back to it"

#pragma once
// The player's own friend request was accepted. No fields.

class SomeoneWantBeFriendResponse {};

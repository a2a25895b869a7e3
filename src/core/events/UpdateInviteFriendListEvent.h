#pragma once
// The friend list was rebuilt. No fields.

class UpdateInviteFriendListEvent {};

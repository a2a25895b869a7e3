#pragma once
// The server demands a newer app. No fields.

class ForceUpdateEvent {};

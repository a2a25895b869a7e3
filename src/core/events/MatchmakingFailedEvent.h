#pragma once
// A search, a table creation or a join failed. No fields.

class MatchmakingFailedEvent {};

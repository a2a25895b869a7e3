#pragma once
// The rating prize was credited. No fields.

class FiveStarSuccessEvent {};

#pragma once
// The store is ready. No fields.

class InAppInitializedEvent {};

#pragma once
// The rematch was refused or cannot take place. No fields.

class ShowDuelloResponse {};

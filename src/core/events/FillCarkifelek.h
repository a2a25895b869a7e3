#pragma once
// The record is loaded: fill the prize-wheel texts. No fields.

class FillCarkifelek {};

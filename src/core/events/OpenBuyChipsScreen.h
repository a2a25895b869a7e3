#pragma once
// Open the chip store. No fields.

class OpenBuyChipsScreen {};

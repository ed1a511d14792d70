#pragma once
// The two languages of the game's text table.

enum class Language { ENG = 0, RUS = 1 };

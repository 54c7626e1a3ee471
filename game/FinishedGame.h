#pragma once
// Where a finished game's score goes: into the score book, and to the score server when it beats
// the monthly best (the server then answers with the player's standing, which goes to the book).

class ScoreManager;

void RecordFinishedGame(ScoreManager& book, int score);

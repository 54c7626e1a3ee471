#include "RatingManager.h"

// The prompt itself (counting fresh games, the stars, the review page) is not built yet, so it
// never opens.
bool RatingManager::ShowRating() { return false; }

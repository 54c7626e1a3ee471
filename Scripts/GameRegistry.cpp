/*
 * RegisterGame has an empty body, so calling it changes nothing.
 */
#include "GameEntry.h"

void RegisterGame() {}

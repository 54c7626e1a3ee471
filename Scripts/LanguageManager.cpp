#include "LanguageManager.h"

// English only for now; the device language does not choose yet.
void LanguageManager::OnCreate() {
    previousBest = "Previous Best";
    newbestscoreeverPraise = "New best score ever!";
    newmonthlybestPraise = "New best score of the month!";
    newweeklybestPraise = "New best score of the week!";
    newdailybestPraise = "New best score of the day!";
    newbestscoreeverDot = "NEW BEST";
    newmonthlybestDot = "NEW MONTHLY BEST";
    newweeklybestDot = "NEW WEEKLY BEST";
    newdailybestDot = "NEW DAILY BEST";
    currentbestDot = "Current Best";
    loadingDot = "Loading...";
}

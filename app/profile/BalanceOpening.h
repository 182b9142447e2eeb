#pragma once

// Opens the balance screen from the profile's balance button, in the profile tab.
void OpenBalanceScreen();

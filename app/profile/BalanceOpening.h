#pragma once

// Opens the balance screen from the profile's balance button. The balance screen is not
// part of this build yet, so for now the request is only logged.
void OpenBalanceScreen();

#pragma once

/// The dress-up's stored choices ("DressNo", "StickNo", "CrowNo"): 0 for none, 1 to 3 for the
/// thumbnail chosen. The dress-up writes them, the main screen clears them, find the gift reads them.
namespace dressup {

/// Highest item number of each kind.
inline constexpr int kItems = 3;

/// The stored choice under `key`; a value outside 0..3 (a damaged or hand-edited settings file)
/// reads as 0, with one log line, so the princess is never shown without her dress.
int storedChoice(const char* key);

/// Stores `n` under `key` and flushes the store at once (a failed write keeps the value in memory
/// and logs one line).
void storeChoice(const char* key, int n);

}  // namespace dressup

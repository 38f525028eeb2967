#pragma once

// The application's icon with two count badges and a progress bar (running
// downloads and conversions, movies still to be moved into the library folder).
// The full picture becomes the application's window icon; the desktop launcher,
// which shows one count and one bar, gets the upper badge's count (the lower one's
// when the upper is 0) and the fraction.
//
// The upper badge shows the top count and the lower badge the bottom count; the
// user default "Swap Dock Counters" exchanges them. The icon is redrawn only when
// a count changes, the fraction changes by a whole percent, or `forceUpdate` is
// set; answers whether the icon was set. With both counts below 1 the plain icon
// (the application's window icon at the first call) is set and no bar is shown.
bool updateApplicationImageWithTopCount(int topCount, int bottomCount, double fraction, bool forceUpdate);

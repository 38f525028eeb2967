#pragma once

#include <QString>

// Compares version strings part by part: runs of digits by their value, runs of
// other characters as text; "." and other punctuation only separate. A version
// that ends where the other goes on with a number is older ("1.0" < "1.0.1", but
// "1.0" == "1.0.0"); one that goes on with letters is a pre-release and older
// ("1.0b2" < "1.0"). Answers -1, 0 or +1.
class ZRVersionComparator {
public:
    static int compareVersions(const QString& a, const QString& b);
};

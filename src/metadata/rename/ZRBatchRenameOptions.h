#pragma once

#include <QString>

// What the batch-rename controls of the info panel's "Names" chapter ask for.
struct ZRBatchRenameOptions {
    // The index of the action pop-up, stored as "Batch Rename Action".
    enum Action { Numbering = 0, FindAndReplace = 1, PrefixAndSuffix = 2, UpperCase = 3, LowerCase = 4, Capitalized = 5 };
    int action = Numbering;

    // Numbering: [old name] + prefix + number + suffix + [old name]. With a sequence
    // identifier (a rename pattern), the movies whose identifiers expand alike are
    // numbered apart, each sequence from the start.
    QString sequenceIdentifier;
    bool suppressSingleItems = false; // a sequence of one movie gets no number
    int start = 0;
    int increment = 1;
    int digits = 0; // at least this many, zeros in front; 0 or less: as many as the last number needs
    bool prependName = false;
    bool appendName = false;
    QString numberPrefix;
    QString numberSuffix;

    // Find and replace: the replacement is a rename pattern for plain text, an
    // extended template (groups and case conversion) for a regular expression.
    QString find;
    QString replace;
    bool ignoreCase = false;
    bool regularExpression = false;

    // Prefix + old name + suffix.
    QString prefix;
    QString suffix;
};

// Merge cases shared by the direct tests of the list and the tests that run
// the program: an installed index, a new index and the merged installed
// index, all in file form.
#pragma once

struct MergeCase {
    const char* Name;
    const char* Installed;
    const char* New;
    const char* Merged;
};

inline const MergeCase kMergeCases[] = {
    {"empty new index", "b\nd\n", "", "b\nd\n"},
    {"new lines between and after", "b\nd\n", "c\ne\n", "b\nc\nd\ne\n"},
    {"before the first line, also after other new lines", "b\nd\n", "c\na\n", "a\nb\nc\nd\n"},
    {"equal line dropped", "a\nb\nc\n", "b\n", "a\nb\nc\n"},
    {"repeats in the new index dropped", "m\n", "a\na\nz\nz\na\n", "a\nm\nz\n"},
    {"repeats in the installed index kept", "a\na\nc\n", "b\n", "a\na\nb\nc\n"},
    {"empty installed index takes a sorted new index", "", "a\nb\nb\nc\n", "a\nb\nc\n"},
    {"empty installed index, unsorted new index", "", "b\nd\na\nc\nb\n", "a\nb\nc\nd\n"},
    {"unsorted installed index keeps its order", "m\nb\nz\n", "c\nn\na\n", "a\nc\nm\nb\nn\nz\n"},
    {"case-sensitive", "B\n", "b\na\nA\n", "A\nB\na\nb\n"},
    {"bytes compare unsigned", "z\n", "\xe9\n", "z\n\xe9\n"},
    {"a line is longer than its prefix", "ab\n", "a\nabc\n", "a\nab\nabc\n"},
    // Ordering is on the held first character: '~' as ',', '@' as '(' and
    // '_' as ')', all below letters and digits.
    {"mapped lines sort on the held form", "~b\n", "a\n_a\n@c\n", "@c\n_a\n~b\na\n"},
    // Held characters come back mapped, whatever the line began with.
    {"held characters are written back mapped", ",x\n(y\n)z\n", "", "~x\n@y\n_z\n"},
    {"equal once mapped", ",x\n", "~x\n", "~x\n"},
    {"only the first character is mapped", "a~@_\n", "b,()\n", "a~@_\nb,()\n"},
};

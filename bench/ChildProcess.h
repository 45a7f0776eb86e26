#pragma once

#include <string>
#include <vector>

// Runs a program to its end and measures it from outside: wall time, peak
// memory (of that process), exit code and what it printed on standard output.
// The peak resident set counts the pages of a mapped file the program read,
// which the kernel gives back under pressure; the private peak is the memory
// the program owns (its anonymous pages), sampled every few milliseconds.
struct ChildRun {
    double seconds = 0;
    double peakMiB = 0;
    double peakPrivateMiB = 0;
    int exitCode = -1;
    std::string out;
    bool ok() const { return exitCode == 0; }
};

ChildRun runChild(const std::vector<std::string>& argv);

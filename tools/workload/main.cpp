// Writes the benchmarks' workloads:
//   verbilon-workload text MIB FILE [--seed N] [--lf]
//   verbilon-workload dictionary WORDS FOLDER [--seed N]
#include "workload/Workload.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Returns 2 so that main can pass it straight on as the exit status, distinct from the 1 given
// when a run throws.
int usage() {
    std::cerr << "usage: verbilon-workload text MIB FILE [--seed N] [--lf]\n"
                 "       verbilon-workload dictionary WORDS FOLDER [--seed N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> operands;
    std::uint64_t seed = 1;
    bool lfOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The bound check keeps argv[++i] inside the arguments. A trailing --seed becomes an
        // operand instead, so "text 8 out.txt --seed" has four operands and ends in usage().
        if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--lf") {
            lfOnly = true;
        } else {
            operands.push_back(arg);
        }
    }
    // Mode, amount and path, in that order; options are already taken out, so they may stand
    // anywhere between them.
    if (operands.size() != 3) {
        return usage();
    }
    try {
        const std::uint64_t amount = std::strtoull(operands[1].c_str(), nullptr, 10);
        if (operands[0] == "text") {
            // The shift turns MiB into bytes: 3 becomes 3145728. The returned size is printed
            // because whole lines may fill less than that.
            const std::uint64_t size =
                verbilon::workload::writeText(operands[2], amount << 20, seed, lfOnly);
            std::cout << operands[2] << ": " << size << " bytes\n";
        } else if (operands[0] == "dictionary") {
            verbilon::workload::writeDictionary(operands[2], amount, seed);
            std::cout << operands[2] << ": " << amount << " words\n";
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::cerr << "verbilon-workload: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

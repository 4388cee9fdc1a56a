// Runs a program and writes "<exit status> <peak resident set in KiB> <seconds>" to a file:
//   verbilon_bench_probe RESULT PROGRAM [ARG...]
// A child's peak resident set on Linux starts at that of the process it was forked from, so the
// benchmarks, which are big, start this small process to fork the program they measure.
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: verbilon_bench_probe RESULT PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        return 1;
    }
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                           static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
    std::FILE* result = std::fopen(argv[1], "w");
    if (result == nullptr) {
        return 1;
    }
    std::fprintf(result, "%d %ld %.9f\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 usage.ru_maxrss, seconds);
    return std::fclose(result) == 0 ? 0 : 1;
}

// sys/resource.h — Windows has no limit on the size of the files a process writes: the tests that
// set one to stand for a full disk are skipped there (they say so), and these calls only report.
#pragma once

#define RLIMIT_FSIZE 1
#define RLIM_INFINITY (~0ull)

typedef unsigned long long rlim_t;
struct rlimit {
    rlim_t rlim_cur, rlim_max;
};

int getrlimit(int resource, struct rlimit* limit);
int setrlimit(int resource, const struct rlimit* limit);

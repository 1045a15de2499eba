/* platform/console/oabi/kernel_probe.c FOLDER [--newer]: the C library's side
 * facing the console's kernel, call by call, where the old ABI differs from
 * the EABI or Linux 2.4 from today's kernels: stat64's packed layout, 64-bit
 * arguments in the next two registers, struct flock64's packed layout, the
 * directory entries, the *at calls, pipe2 and sendfile made with older calls,
 * the clocks from gettimeofday and times, signals returning
 * through sigreturn and rt_sigreturn, the thread pointer in memory, the atomic
 * operations without the kernel's helpers, threads refused. Works in FOLDER;
 * prints "ok" when every answer is right, else the first wrong one, and fails.
 * With --newer it also makes, through syscall(), two calls Linux 2.4 has not
 * (clock_gettime64, statx), for the test to see them caught. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define CHECK(what) do { if (!(what)) { printf("wrong: %s (line %d, errno %d)\n", #what, __LINE__, errno); exit(1); } } while (0)

static __thread int tls_word = 7;
static volatile sig_atomic_t plain_signal, info_signal;

static void on_plain(int sig) { plain_signal = sig; }
static void on_info(int sig, siginfo_t *info, void *context)
{
    (void)context;
    info_signal = info->si_signo == sig ? sig : -1;
}
static void *thread_body(void *arg) { return arg; }

static long long ns(const struct timespec *t) { return t->tv_sec * 1000000000LL + t->tv_nsec; }

int main(int argc, char **argv)
{
    CHECK(argc >= 2 && chdir(argv[1]) == 0);

    /* stat64: a size above 4 GiB comes back whole, through all three calls */
    const long long big = 0x100000000LL + 7;
    int fd = open("probe.bin", O_RDWR | O_CREAT | O_TRUNC, 0644);
    CHECK(fd >= 0);
    CHECK(write(fd, "start", 5) == 5);
    CHECK(pwrite(fd, "end", 3, big) == 3);
    struct stat a, b, c;
    CHECK(fstat(fd, &a) == 0 && stat("probe.bin", &b) == 0 && lstat("probe.bin", &c) == 0);
    CHECK(a.st_size == big + 3 && b.st_size == big + 3 && c.st_size == big + 3);
    CHECK(S_ISREG(b.st_mode) && b.st_nlink == 1 && a.st_ino == b.st_ino && b.st_uid == getuid());
    CHECK(b.st_mtime > 1000000000 && b.st_blksize > 0);

    /* 64-bit offsets as arguments: pread64, _llseek, ftruncate64 */
    char got[4] = {0};
    CHECK(pread(fd, got, 3, big) == 3 && memcmp(got, "end", 3) == 0);
    CHECK(lseek(fd, 0, SEEK_END) == big + 3);
    CHECK(ftruncate(fd, big - 2) == 0 && fstat(fd, &a) == 0 && a.st_size == big - 2);

    /* struct flock64: a lock set here is seen whole from another process */
    struct flock lock = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = big - 100, .l_len = 50};
    CHECK(fcntl(fd, F_SETLK, &lock) == 0);
    const pid_t parent = getpid();
    const pid_t child = fork();
    CHECK(child >= 0);
    if (child == 0) {
        int cfd = open("probe.bin", O_RDWR);
        struct flock ask = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = 0, .l_len = 0};
        if (cfd < 0 || fcntl(cfd, F_GETLK, &ask) != 0)
            _exit(2);
        _exit(ask.l_type == F_WRLCK && ask.l_start == big - 100 && ask.l_len == 50 && ask.l_pid == parent ? 0 : 3);
    }
    int status = 0;
    CHECK(waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(fd);

    /* directory entries, rename, unlink */
    CHECK(rename("probe.bin", "probe.dat") == 0);
    DIR *dir = opendir(".");
    CHECK(dir != NULL);
    int seen = 0;
    for (struct dirent *e; (e = readdir(dir));)
        seen += strcmp(e->d_name, "probe.dat") == 0 && e->d_type == DT_REG && e->d_ino == b.st_ino;
    closedir(dir);
    CHECK(seen == 1);
    CHECK(unlink("probe.dat") == 0);
    char cwd[4096];
    CHECK(getcwd(cwd, sizeof cwd) != NULL);

    /* the *at calls from a folder, pipe2, sendfile */
    CHECK(mkdir("sub", 0755) == 0);
    const int sub = open("sub", O_RDONLY | O_DIRECTORY);
    CHECK(sub >= 0);
    fd = openat(sub, "at.txt", O_WRONLY | O_CREAT | O_EXCL, 0644);
    CHECK(fd >= 0 && write(fd, "0123456789", 10) == 10 && close(fd) == 0);
    CHECK(fstatat(sub, "at.txt", &a, 0) == 0 && a.st_size == 10 && stat("sub/at.txt", &b) == 0 && a.st_ino == b.st_ino);
    CHECK(mkdir("sub/inner", 0755) == 0 && fstatat(sub, "inner", &a, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(a.st_mode));
    fd = openat(sub, "at.txt", O_RDONLY);
    const int copy = open("copy.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    off_t from = 3;
    CHECK(fd >= 0 && copy >= 0 && sendfile(copy, fd, &from, 100) == 7 && from == 10);
    CHECK(close(fd) == 0 && close(copy) == 0 && stat("copy.txt", &a) == 0 && a.st_size == 7);
    CHECK(unlinkat(sub, "at.txt", 0) == 0 && unlinkat(sub, "inner", AT_REMOVEDIR) == 0 && stat("sub/at.txt", &a) != 0);
    CHECK(close(sub) == 0 && rmdir("sub") == 0 && unlink("copy.txt") == 0);
    int ends[2];
    CHECK(pipe2(ends, O_CLOEXEC) == 0 && (fcntl(ends[0], F_GETFD) & FD_CLOEXEC) && (fcntl(ends[1], F_GETFD) & FD_CLOEXEC));
    CHECK(write(ends[1], "x", 1) == 1 && read(ends[0], got, 1) == 1 && got[0] == 'x');
    close(ends[0]);
    close(ends[1]);

    /* clocks */
    struct timespec m0, m1, r, cpu;
    CHECK(clock_gettime(CLOCK_MONOTONIC, &m0) == 0);
    struct timespec nap = {0, 20000000};
    CHECK(nanosleep(&nap, NULL) == 0);
    CHECK(clock_gettime(CLOCK_MONOTONIC, &m1) == 0 && ns(&m1) - ns(&m0) >= 20000000);
    CHECK(clock_gettime(CLOCK_REALTIME, &r) == 0 && r.tv_nsec < 1000000000 && labs((long)(r.tv_sec - time(NULL))) <= 1);
    CHECK(clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0 && cpu.tv_nsec < 1000000000);

    /* signals, back through sigreturn and rt_sigreturn */
    struct sigaction plain = {.sa_handler = on_plain};
    struct sigaction info = {.sa_sigaction = on_info, .sa_flags = SA_SIGINFO};
    CHECK(sigaction(SIGUSR1, &plain, NULL) == 0 && sigaction(SIGUSR2, &info, NULL) == 0);
    CHECK(raise(SIGUSR1) == 0 && plain_signal == SIGUSR1);
    CHECK(raise(SIGUSR2) == 0 && info_signal == SIGUSR2);

    /* the thread pointer, the atomic operations, threads refused */
    CHECK(tls_word == 7);
    tls_word = 9;
    CHECK(tls_word == 9);
    int counter = 1;
    CHECK(__sync_fetch_and_add(&counter, 2) == 1 && counter == 3);
    CHECK(__sync_val_compare_and_swap(&counter, 3, 5) == 3 && counter == 5);
    CHECK(!__sync_bool_compare_and_swap(&counter, 3, 6) && counter == 5);
    pthread_t thread;
    CHECK(pthread_create(&thread, NULL, thread_body, NULL) != 0);

    /* limits */
    struct rlimit files;
    CHECK(getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur > 0 && setrlimit(RLIMIT_NOFILE, &files) == 0);

    if (argc > 2 && strcmp(argv[2], "--newer") == 0) {
        struct timespec t;
        syscall(SYS_clock_gettime64, CLOCK_REALTIME, &t);
        syscall(SYS_statx, AT_FDCWD, ".", 0, 0x7ff, NULL);
    }
    printf("ok\n");
    return 0;
}

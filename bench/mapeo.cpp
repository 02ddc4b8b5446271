// Starts a program on the X display of $DISPLAY and prints the milliseconds from its start
// to the first window it maps, then its process id, that window's id and the CPU time in
// milliseconds the program had taken by then (in clock ticks: 10 ms steps); the program is left
// running, its output thrown away. The display must have no other client mapping windows meanwhile (a bare Xvfb).
// usage: mapeo PROGRAM [ARGUMENT...]
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace {

double milisegundos()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU time (user and system) the process has taken so far, in milliseconds.
double cpuDe(pid_t pid)
{
    char ruta[64];
    std::snprintf(ruta, sizeof ruta, "/proc/%d/stat", int(pid));
    FILE *f = std::fopen(ruta, "r");
    if (!f)
        return -1;
    char linea[1024] = {};
    const size_t n = std::fread(linea, 1, sizeof linea - 1, f);
    std::fclose(f);
    linea[n] = 0;
    // the fields after the command name, which may hold blanks, come after its ')'
    const char *p = std::strrchr(linea, ')');
    unsigned long utime = 0, stime = 0;
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1;
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    Display *pantalla = XOpenDisplay(nullptr);
    if (!pantalla) {
        std::fprintf(stderr, "mapeo: no X display\n");
        return 1;
    }
    // every top-level window is a child of the root: its mapping is reported here
    XSelectInput(pantalla, DefaultRootWindow(pantalla), SubstructureNotifyMask);
    XSync(pantalla, False);

    const double inicio = milisegundos();
    const pid_t hijo = fork();
    if (hijo < 0)
        return 1;
    if (hijo == 0) {
        close(ConnectionNumber(pantalla));
        // whoever reads our output must not wait for the program to end as well
        const int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, STDOUT_FILENO);
        dup2(nulo, STDERR_FILENO);
        execvp(argv[1], argv + 1);
        std::perror("mapeo: exec");
        _exit(127);
    }

    const double limite = inicio + 20000;
    pollfd fd{ConnectionNumber(pantalla), POLLIN, 0};
    while (milisegundos() < limite) {
        while (XPending(pantalla) > 0) {
            XEvent e;
            XNextEvent(pantalla, &e);
            if (e.type == MapNotify) {
                const double ms = milisegundos() - inicio;
                std::printf("%.1f %d %lu %.0f\n", ms, int(hijo), e.xmap.window, cpuDe(hijo));
                return 0;
            }
        }
        if (poll(&fd, 1, 100) < 0 && errno != EINTR)
            break;
    }
    std::fprintf(stderr, "mapeo: no window mapped in 20 s\n");
    return 1;
}

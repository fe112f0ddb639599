// Starts a program on the X display and reports, for each window title
// asked for, when a top-level window of that title was mapped and when it
// was first painted, in milliseconds after the instant just before the
// program started; then ends the program.
//
// Usage: first_paint [--timeout SECONDS] TITLE... -- PROGRAM [ARGUMENT...]
// Prints one line per title, in the order given: the title, the time it was
// mapped, the time it first painted and the program's resident memory in
// KiB when that paint was read, separated by tabs; "-" for what did not
// happen before the time-out (20 s unless given). Exits with 1 when a
// title never painted, 2 on a usage or display error.
//
// A painted window is one whose contents some client drew into: the DAMAGE
// extension reports the first drawing of each window that it watches. The
// listener watches every window that is created as a child of the root
// window (a top-level window before the window manager frames it) from the
// moment the root window reports it, and learns the window's title when it
// first paints. Times are those at which the listener reads each event, so
// its own waking up is included; it waits on the display and does nothing
// else, and the same delay falls on each program measured.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Window
{
    std::optional<Clock::time_point> mapped;
    std::optional<Clock::time_point> painted;
    // The program's resident memory in KiB when the first paint was read.
    std::optional<long> residentKiB;
    std::string title;
    // Already mapped when first watched: drawn perhaps unseen, so its times
    // may come late.
    bool late = false;
};

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

class Listener
{
public:
    Listener(xcb_connection_t *connection, xcb_window_t root, uint8_t damageEvent)
        : connection_(connection), root_(root), damageEvent_(damageEvent)
    {
        netWmName_ = atom("_NET_WM_NAME");
        utf8String_ = atom("UTF8_STRING");
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        // A round trip, so that no window of the program can be created
        // before the server has taken the selection.
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    // Reads every event that has arrived, each stamped as it is read.
    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
            handle(*event, Clock::now());
            free(event);
        }
        xcb_flush(connection_);
    }

    // The program whose memory is read at each first paint.
    void setProgram(pid_t pid) { program_ = pid; }

    // The window of this title that painted first, if any has.
    const Window *paintedTitled(const std::string &title) const
    {
        const Window *first = nullptr;
        for (const auto &[id, window] : windows_) {
            if (window.painted && window.title == title && (!first || *window.painted < *first->painted))
                first = &window;
        }
        return first;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        auto reply = owned(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void handle(const xcb_generic_event_t &event, Clock::time_point now)
    {
        const uint8_t type = event.response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto &created = reinterpret_cast<const xcb_create_notify_event_t &>(event);
            if (created.parent == root_)
                watch(created.window);
        } else if (type == XCB_MAP_NOTIFY) {
            // The window's own map, reported to it wherever the window
            // manager has put it; a frame's map is reported by the root.
            const auto &mapped = reinterpret_cast<const xcb_map_notify_event_t &>(event);
            auto it = windows_.find(mapped.window);
            if (it != windows_.end() && !it->second.mapped)
                it->second.mapped = now;
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto &damaged = reinterpret_cast<const xcb_damage_notify_event_t &>(event);
            auto it = windows_.find(damaged.drawable);
            if (it != windows_.end() && !it->second.painted) {
                it->second.painted = now;
                it->second.residentKiB = residentKiB();
                it->second.title = title(damaged.drawable);
            }
        }
        // Errors are expected: a window may be gone before it is watched, and
        // an input-only window has no contents to watch.
    }

    void watch(xcb_window_t id)
    {
        // Its own map event, wherever it is reparented, and its drawing. A
        // report level of non-empty sends one event, on the first drawing,
        // since the listener never empties the damage again.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, id, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(connection_, xcb_generate_id(connection_), id, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        Window &window = windows_[id];
        auto attributes = owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, id), nullptr));
        if (attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED) {
            window.mapped = Clock::now();
            window.late = true;
        }
    }

    // VmRSS of the program, read as the paint is: the memory it holds when
    // its window first shows, a few milliseconds late at most.
    std::optional<long> residentKiB() const
    {
        if (program_ <= 0)
            return std::nullopt;
        const std::string path = "/proc/" + std::to_string(program_) + "/status";
        std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "r"), &std::fclose);
        char line[256];
        while (file && std::fgets(line, sizeof line, file.get())) {
            long kib = 0;
            if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1)
                return kib;
        }
        return std::nullopt;
    }

    // The title as the desktop shows it: _NET_WM_NAME in UTF-8, or else the
    // older WM_NAME.
    std::string title(xcb_window_t id)
    {
        for (auto [property, type] : {std::pair{netWmName_, utf8String_}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                               xcb_atom_t(XCB_ATOM_ANY)}}) {
            auto reply = owned(xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, id, property, type, 0, 1024), nullptr));
            if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0)
                return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                   static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
        }
        return {};
    }

    xcb_connection_t *connection_;
    xcb_window_t root_;
    uint8_t damageEvent_;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t utf8String_ = XCB_ATOM_NONE;
    std::map<xcb_window_t, Window> windows_;
    pid_t program_ = 0;
};

int usage()
{
    std::fputs("usage: first_paint [--timeout SECONDS] TITLE... -- PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
}

// Ends the program: asked first, then killed if it has not ended within 2 s.
void end(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        poll(nullptr, 0, 10);
    }
}

std::string millisecondsAfter(Clock::time_point start, const std::optional<Clock::time_point> &when)
{
    if (!when)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::chrono::duration<double, std::milli>(*when - start).count());
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    double timeoutSeconds = 20;
    std::vector<std::string> titles;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--timeout") == 0) {
        timeoutSeconds = std::atof(argv[arg + 1]);
        arg += 2;
    }
    for (; arg < argc && std::strcmp(argv[arg], "--") != 0; ++arg)
        titles.emplace_back(argv[arg]);
    if (titles.empty() || arg + 1 >= argc || timeoutSeconds <= 0)
        return usage();
    char **program = argv + arg + 1;

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fputs("first_paint: cannot open the display\n", stderr);
        return 2;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fputs("first_paint: the display has no DAMAGE extension\n", stderr);
        return 2;
    }
    // The extension answers requests only from a client that has told it
    // which version it speaks.
    free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    Listener listener(connection, screens.data->root, damage->first_event);

    // The program must not inherit the listener's connection.
    const int fd = xcb_get_file_descriptor(connection);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    // Its output would mix with the listener's; what it says on standard
    // error is left to the caller.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawnp(&pid, program[0], &actions, nullptr, program, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "first_paint: cannot start %s\n", program[0]);
        return 2;
    }
    listener.setProgram(pid);

    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(timeoutSeconds));
    auto allPainted = [&] {
        for (const std::string &title : titles) {
            if (!listener.paintedTitled(title))
                return false;
        }
        return true;
    };
    bool exited = false;
    for (;;) {
        listener.drain();
        if (allPainted() || xcb_connection_has_error(connection) || Clock::now() > deadline)
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            exited = true;
            // What the program drew just before it ended may still be on its way.
            free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            listener.drain();
            break;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 50);
    }
    if (!exited)
        end(pid);

    int status = 0;
    for (const std::string &title : titles) {
        const Window *window = listener.paintedTitled(title);
        if (!window)
            status = 1;
        else if (window->late)
            std::fprintf(stderr, "first_paint: %s was already mapped when first seen; its times may come late\n",
                         title.c_str());
        const std::string memory = window && window->residentKiB ? std::to_string(*window->residentKiB) : "-";
        std::printf("%s\t%s\t%s\t%s\n", title.c_str(), window ? millisecondsAfter(start, window->mapped).c_str() : "-",
                    window ? millisecondsAfter(start, window->painted).c_str() : "-", memory.c_str());
    }
    xcb_disconnect(connection);
    return status;
}

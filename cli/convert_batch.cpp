#include "cli/convert_batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "cli/convert_arguments.h"
#include "cli/convert_failures.h"
#include "cli/convert_progress.h"
#include "export/export_naming.h"
#include "platform/translation.h"
#include "terrain/message_pattern.h"
#include "terrain/printable_text.h"

namespace {

// Beyond this many at once, the converters would only wait for the disk
// and each other; each takes two descriptors of the parent's.
constexpr std::size_t kMostAtOnce = 256;
// A converter says a few lines; more is kept out of the parent's memory.
constexpr std::size_t kMostText = std::size_t{1} << 20;

// The converters at work, for the signal handler to pass a stop on to.
std::atomic<pid_t> working[kMostAtOnce];
volatile sig_atomic_t stopSignal = 0;

constexpr int kStoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void PassOn(int signal) {
    const int saved = errno;
    if (stopSignal == 0) stopSignal = signal;
    for (std::atomic<pid_t>& pid : working) {
        const pid_t child = pid.load(std::memory_order_relaxed);
        if (child > 0) kill(child, signal);
    }
    errno = saved;
}

sigset_t StoppingSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStoppingSignals)
        sigaddset(&set, signal);
    return set;
}

// Each stopping signal not ignored at the start; a converter started later
// keeps it ignored. Returns the signals caught.
sigset_t CatchStops() {
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : kStoppingSignals) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction wanted {};
        wanted.sa_handler = PassOn;
        wanted.sa_mask = StoppingSet();
        if (sigaction(signal, &wanted, nullptr) == 0) sigaddset(&caught, signal);
    }
    return caught;
}

// In a new converter before it runs: a stop then ends it at once, rather
// than reaching the batch's handler and being lost.
void DefaultStops(const sigset_t& caught) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : kStoppingSignals)
        if (sigismember(&caught, signal) == 1) sigaction(signal, &standard, nullptr);
}

// The threads a batch shares out: those asked for, or the cores it may run
// on.
std::size_t BatchThreads(const ConvertSettings& settings) {
    if (settings.threads > 0) return static_cast<std::size_t>(settings.threads);
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&cores));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<std::size_t>(online) : 1;
}

// The batch's last line: the files written and the failures.
std::string CountLine(std::size_t written, std::size_t failed) {
    const std::string files =
        Filled(P_("{} fichier écrit", "{} fichiers écrits", written), {std::to_string(written)});
    const std::string failures =
        Filled(P_("{} échec", "{} échecs", failed), {std::to_string(failed)});
    // TRANSLATORS: the files a batch wrote, then its failures.
    return ProgramPrefix() + Filled(_("{}, {}"), {files, failures});
}

// A converter's lines, each named after its picture: "kelvarion-convert :
// « in.png » : ...". The converter speaks the batch's language.
std::string NamedLines(const std::string& picture, std::string_view text) {
    const std::string_view program = ProgramPrefix();
    std::string lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.substr(0, program.size()) == program) line.remove_prefix(program.size());
        // TRANSLATORS: a picture's name, then what its conversion said.
        lines.append(program).append(Filled(_("{} : {}"), {Quoted(picture), line})).append("\n");
    }
    return lines;
}

// Why a converter that said nothing failed.
std::string SilentFailure(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = strsignal(signal);
        if (name == nullptr)
            return Filled(_("conversion arrêtée par le signal {}"), {std::to_string(signal)});
        // TRANSLATORS: a signal's number, then its name in the system's words.
        return Filled(_("conversion arrêtée par le signal {} ({})"),
                      {std::to_string(signal), name});
    }
    return Filled(_("conversion échouée (code {})"), {std::to_string(WEXITSTATUS(status))});
}

// One converter at work: its picture, and the ends of its standard output
// and error, -1 once read to their end.
struct Job {
    pid_t pid = -1;
    std::size_t picture = 0;
    int out = -1;
    int err = -1;
    std::string outText;
    std::string errText;
};

// Reads what fd holds now into text; closes it at its end.
void ReadSome(int& fd, std::string& text) {
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        close(fd);
        fd = -1;
        return;
    }
    const std::size_t room = text.size() < kMostText ? kMostText - text.size() : 0;
    text.append(buffer, std::min(static_cast<std::size_t>(n), room));
}

class Batch {
public:
    Batch(const ConvertSettings& settings, const BatchPlan& plan,
          const std::vector<std::string>& options)
        : settings_(settings), plan_(plan) {
        const std::size_t threads = BatchThreads(settings);
        const std::size_t files = settings.picturePaths.size();
        jobs_.resize(std::clamp<std::size_t>(std::min(threads, files), 1, kMostAtOnce));
        shares_.resize(jobs_.size());
        for (std::size_t slot = 0; slot < jobs_.size(); ++slot)
            shares_[slot] = std::max<std::size_t>(
                1, threads / jobs_.size() + (slot < threads % jobs_.size() ? 1 : 0));
        for (const std::string& option : options) {
            if (option.rfind("--output-dir=", 0) == 0 || option.rfind("--threads=", 0) == 0)
                continue;
            options_.push_back(option);
        }
    }

    int Run() {
        caught_ = CatchStops();
        const sigset_t stopping = StoppingSet();
        std::size_t next = 0;
        std::size_t running = 0;
        bool held = false;  // no more may start until one ends
        for (;;) {
            while (!held && stopSignal == 0 && next < plan_.outputs.size() &&
                   running < jobs_.size()) {
                const std::size_t slot = FreeSlot();
                sigset_t previous;
                sigprocmask(SIG_BLOCK, &stopping, &previous);
                const int error = Start(slot, next, previous);
                sigprocmask(SIG_SETMASK, &previous, nullptr);
                if (error == 0) {
                    ++running;
                    ++next;
                } else if (running > 0) {
                    // Out of processes or descriptors for now: one ending
                    // gives them back.
                    held = true;
                } else {
                    Failed(next, Filled(_("impossible de lancer sa conversion : {}"),
                                        {std::strerror(error)}) +
                                     "\n");
                    ++next;
                }
            }
            if (running == 0) break;
            if (shown_ != written_ + failed_) {
                shown_ = written_ + failed_;
                const std::size_t all = plan_.outputs.size();
                const char* pattern =
                    // TRANSLATORS: the pictures done, then all of the batch's.
                    P_("Conversion : {} sur {} images…", "Conversion : {} sur {} images…", all);
                ShowProgress(Filled(pattern, {std::to_string(shown_), std::to_string(all)}));
            }
            if (Wait()) {
                --running;
                held = false;
            }
        }
        ClearProgress();
        if (stopSignal != 0) {
            const int stop = stopSignal;
            signal(stop, SIG_DFL);
            sigprocmask(SIG_UNBLOCK, &stopping, nullptr);
            raise(stop);
        }
        std::fprintf(stderr, "%s\n", CountLine(written_, failed_).c_str());
        return failed_ == 0 && !stdoutFailed_ ? kExitSuccess : kExitFailure;
    }

private:
    std::size_t FreeSlot() const {
        for (std::size_t slot = 0; slot < jobs_.size(); ++slot)
            if (jobs_[slot].pid <= 0) return slot;
        return 0;
    }

    // Starts picture's converter in slot, the stopping signals held; the
    // converter gets mask back. Returns 0, or the reason it could not start.
    int Start(std::size_t slot, std::size_t picture, const sigset_t& mask) {
        std::vector<std::string> arguments = {"kelvarion-convert"};
        arguments.insert(arguments.end(), options_.begin(), options_.end());
        arguments.push_back("--threads=" + std::to_string(shares_[slot]));
        arguments.push_back("--");
        arguments.push_back(settings_.picturePaths[picture]);
        arguments.push_back(plan_.outputs[picture]);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Made here: the child may only write it.
        const std::string noStart =
            ProgramPrefix() + std::string(_("impossible de relancer le programme")) + "\n";

        int out[2], err[2];
        if (pipe2(out, O_CLOEXEC) != 0) return errno;
        if (pipe2(err, O_CLOEXEC) != 0) {
            const int error = errno;
            close(out[0]);
            close(out[1]);
            return error;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            DefaultStops(caught_);
            sigprocmask(SIG_SETMASK, &mask, nullptr);
            execv("/proc/self/exe", argv.data());
            [[maybe_unused]] const ssize_t said =
                write(STDERR_FILENO, noStart.data(), noStart.size());
            _exit(127);
        }
        const int error = pid < 0 ? errno : 0;
        close(out[1]);
        close(err[1]);
        if (pid < 0) {
            close(out[0]);
            close(err[0]);
            return error;
        }
        Job& job = jobs_[slot];
        job = Job{};
        job.pid = pid;
        job.picture = picture;
        job.out = out[0];
        job.err = err[0];
        working[slot].store(pid, std::memory_order_relaxed);
        return 0;
    }

    // Waits for the converters to say something or end; returns true when
    // one has ended, and was told.
    bool Wait() {
        if (Reaped()) return true;
        std::vector<pollfd> fds;
        std::vector<std::pair<std::size_t, bool>> owners;  // slot, standard error
        for (std::size_t slot = 0; slot < jobs_.size(); ++slot) {
            const Job& job = jobs_[slot];
            if (job.pid <= 0) continue;
            if (job.out >= 0) {
                fds.push_back({job.out, POLLIN, 0});
                owners.push_back({slot, false});
            }
            if (job.err >= 0) {
                fds.push_back({job.err, POLLIN, 0});
                owners.push_back({slot, true});
            }
        }
        if (!fds.empty() && poll(fds.data(), fds.size(), -1) < 0) return false;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            Job& job = jobs_[owners[i].first];
            if (owners[i].second) {
                ReadSome(job.err, job.errText);
            } else {
                ReadSome(job.out, job.outText);
            }
        }
        return Reaped();
    }

    // Ends the first converter whose outputs are read to their end; returns
    // true when there was one.
    bool Reaped() {
        for (std::size_t slot = 0; slot < jobs_.size(); ++slot) {
            Job& job = jobs_[slot];
            if (job.pid <= 0 || job.out >= 0 || job.err >= 0) continue;
            int status = 0;
            while (waitpid(job.pid, &status, 0) < 0 && errno == EINTR) {
            }
            working[slot].store(0, std::memory_order_relaxed);
            job.pid = -1;
            if (stopSignal == 0) Ended(job, status);
            return true;
        }
        return false;
    }

    void Ended(const Job& job, int status) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == kExitSuccess) {
            ClearProgress();
            if (!job.errText.empty())
                std::fputs(NamedLines(settings_.picturePaths[job.picture], job.errText).c_str(),
                           stderr);
            ++written_;
            Printed(job.outText);
            return;
        }
        Failed(job.picture, job.errText.empty() ? SilentFailure(status) + "\n" : job.errText);
    }

    void Failed(std::size_t picture, const std::string& text) {
        ClearProgress();
        std::fputs(NamedLines(settings_.picturePaths[picture], text).c_str(), stderr);
        ++failed_;
    }

    // The name written, as one conversion prints it; a standard output that
    // cannot take it fails the batch, said once.
    void Printed(const std::string& text) {
        if (stdoutFailed_) return;
        errno = 0;
        std::fputs(text.c_str(), stdout);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
        const int error = errno;
        stdoutFailed_ = true;
        std::fprintf(stderr, "%s%s\n", ProgramPrefix(), StandardOutputFailure(error).c_str());
    }

    const ConvertSettings& settings_;
    const BatchPlan& plan_;
    std::vector<std::string> options_;
    std::vector<Job> jobs_;
    std::vector<std::size_t> shares_;
    sigset_t caught_{};
    std::size_t written_ = 0;
    std::size_t failed_ = 0;
    std::size_t shown_ = SIZE_MAX;  // the count the progress line tells
    bool stdoutFailed_ = false;
};

std::string Joined(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

BatchPlan PlanBatch(const ConvertSettings& settings) {
    BatchPlan plan;
    const std::string& folder = settings.outputDirectory;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        const char* reason = std::strerror(errno);
        // TRANSLATORS: a folder's name, then the system's reason.
        const char* pattern = _("Dossier de sortie {} inaccessible : {}");
        plan.refusal = Filled(pattern, {Quoted(folder), reason});
        return plan;
    }
    if (!S_ISDIR(info.st_mode)) {
        plan.refusal = Filled(_("{} n'est pas un dossier : --output-dir demande un dossier"),
                              {Quoted(folder)});
        return plan;
    }
    const char* extension = FormatInfo(settings.format).extension;
    std::map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < settings.picturePaths.size(); ++i) {
        const std::string& picture = settings.picturePaths[i];
        std::string output =
            Joined(folder, std::filesystem::path(picture).filename().stem().string());
        ApplyExportName(output, extension);
        if (const auto [at, added] = first.emplace(output, i); !added) {
            // TRANSLATORS: two pictures' names, then the file's.
            const char* pattern = _("{} et {} écriraient le même fichier {}");
            plan.refusal = Filled(pattern, {Quoted(settings.picturePaths[at->second]),
                                            Quoted(picture), Quoted(output)});
            plan.outputs.clear();
            return plan;
        }
        plan.outputs.push_back(std::move(output));
    }
    return plan;
}

int ConvertBatch(const ConvertSettings& settings, const BatchPlan& plan,
                 const std::vector<std::string>& options) {
    return Batch(settings, plan, options).Run();
}

#pragma once

#include <string>
#include <vector>

namespace orvantix::imagelib {

/// Collects what Exiv2 warns about on this thread while it lives, instead of letting Exiv2
/// print it: a damaged part of a file's metadata shows up here as the reason it was dropped.
/// Also prepares Exiv2 once per process (its XMP parser must be set up before threads use it).
class Exiv2Session {
public:
    Exiv2Session();
    ~Exiv2Session();
    Exiv2Session(const Exiv2Session&) = delete;
    Exiv2Session& operator=(const Exiv2Session&) = delete;

    /// The warnings and errors so far, in order, without repeats.
    const std::vector<std::string>& messages() const { return m_messages; }
    /// The messages joined by "; " (empty when there were none).
    std::string joined() const;

    /// Called by Exiv2's log handler for the session of the calling thread.
    void add(std::string message);

private:
    std::vector<std::string> m_messages;
    Exiv2Session* m_outer;
};

}  // namespace orvantix::imagelib

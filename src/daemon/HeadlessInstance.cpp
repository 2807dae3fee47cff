#include "daemon/HeadlessInstance.h"

namespace lmdaemon {

HeadlessInstance::HeadlessInstance(const QString& programFolder) : m_programFolder(programFolder) {}

HeadlessInstance::~HeadlessInstance() = default;

void HeadlessInstance::start() {}

void HeadlessInstance::stop() {}

bool HeadlessInstance::running() const { return false; }

}  // namespace lmdaemon

/*
 * Clears the anti-virus flags by walking the option table, so group membership follows each
 * entry's group field.
 */
#include "store/OptionFlags.h"

#include "store/OptionColumns.h"

namespace store {

void OptionFlags::clearAntiVirus() {
    for (const OptionColumn& option : kOptionColumns) {
        if (option.antiVirus()) this->*option.flag = 0;
    }
}

}  // namespace store

#include "runtime/FormHolder.h"

#include <algorithm>

namespace rt {

namespace {
std::vector<FormHolderBase*>& holders() {
    static std::vector<FormHolderBase*> list;
    return list;
}
}  // namespace

FormHolderBase::FormHolderBase() { holders().push_back(this); }

FormHolderBase::~FormHolderBase() {
    auto& list = holders();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<FormHolderBase*>& FormHolderBase::all() { return holders(); }

void unloadAllForms() {
    const auto list = holders();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->loaded()) (*it)->unload();
}

}  // namespace rt

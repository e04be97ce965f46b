#include "WaiterStore.h"

namespace karvel {

void TWaiterStore::Upsert(const TWaiter& waiter) {
    Transaction([&](TWaiterTransaction& tables) {
        if (tables.Find(waiter.name)) tables.Update(waiter);
        else tables.Insert(waiter);
    });
}

std::optional<TWaiter> TWaiterStore::Find(const std::string& name) {
    std::optional<TWaiter> found;
    Transaction([&](TWaiterTransaction& tables) { found = tables.Find(name); });
    return found;
}

std::size_t TWaiterStore::WaiterCount() {
    std::size_t count = 0;
    Transaction([&](TWaiterTransaction& tables) { count = tables.WaiterCount(); });
    return count;
}

bool TWaiterStore::Remove(const std::string& name) {
    bool removed = false;
    Transaction([&](TWaiterTransaction& tables) { removed = tables.Remove(name); });
    return removed;
}

void TWaiterStore::AddInvitation(const TStoredInvitation& invitation) {
    Transaction([&](TWaiterTransaction& tables) { tables.AddInvitation(invitation); });
}

bool TWaiterStore::HasInvitation(const std::string& invitee, const std::string& inviterName) {
    bool has = false;
    Transaction([&](TWaiterTransaction& tables) { has = tables.HasInvitation(invitee, inviterName); });
    return has;
}

std::size_t TWaiterStore::InvitationCount() {
    std::size_t count = 0;
    Transaction([&](TWaiterTransaction& tables) { count = tables.InvitationCount(); });
    return count;
}

std::size_t TWaiterStore::InvitationCountFor(const std::string& invitee) {
    std::size_t count = 0;
    Transaction([&](TWaiterTransaction& tables) { count = tables.InvitationCountFor(invitee); });
    return count;
}

}  // namespace karvel

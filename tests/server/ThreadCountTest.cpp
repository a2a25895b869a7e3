// The server sizes its thread pool from the cores it may run on, not the machine's.
#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <vector>

#include "net/GameServer.h"

TEST(GameServer, UsableCoresFollowTheAffinityMask) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  EXPECT_EQ(Server::GameServer::UsableCores(), cpus.size());
  // A thread pinned to fewer cores (taskset, a container's cpuset) sees only those.
  for (std::size_t want : {std::size_t{1}, std::size_t{2}}) {
    if (want > cpus.size()) continue;
    unsigned seen = 0;
    std::thread pinned([&] {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (std::size_t i = 0; i < want; ++i) CPU_SET(cpus[i], &set);
      if (sched_setaffinity(0, sizeof set, &set) == 0) seen = Server::GameServer::UsableCores();
    });
    pinned.join();
    EXPECT_EQ(seen, want);
  }
}

// Serialising and parsing the two largest replies of a session, beside a plain copy of the
// same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "home/home_api.pb.h"
#include "protocol/MessageWriter.h"

namespace {

// Two fixed messages are built once, on first use, and lent by reference to templates and a copy
// loop that time encoding, decoding and a raw copy of the encoded bytes. Parse and Copy encode
// before their loops, so that step stays out of their timings. All three report iterations times
// encoded size as bytes processed, which makes their throughput comparable for the same message.
Bag MakeBag(int itemCount) {
    Bag bag;
    bag.set_cash(123456);
    bag.set_gem(789);
    bag.set_energy(40);
    bag.set_exp(98765);
    bag.set_player_name("player_0001");
    bag.set_max_score(4.75f);
    bag.set_average_score(3.5f);
    // Keys 100000 to 101999 are distinct and equally long for 2000 items. Counts cycle from 1 to
    // 7: i = 6 gives 7 and i = 7 gives 1 again, so each count fits in one varint byte.
    for (int i = 0; i < itemCount; ++i) {
        (*bag.mutable_items())[std::to_string(100000 + i)] = static_cast<std::uint32_t>(1 + i % 7);
    }
    (*bag.mutable_piggy_collect())["piggy_1"] = 350;
    return bag;
}

SListRoom MakeRoomList(int roomCount) {
    SListRoom list;
    for (int i = 0; i < roomCount; ++i) {
        Room* room = list.add_rooms();
        const std::string id = std::to_string(2000 + i);
        room->set_room_id(2000 + i);
        room->set_room_name("&key.ROOM_NAME_" + id);
        room->set_room_camera("1.5,2.25,-3;15,90,0");
        room->set_room_type("&key.ROOM_TYPE_Living");
        room->set_room_local("&key.ROOM_LOCAL_City");
        room->set_room_des("&key.ROOM_DES_" + id);
        Room_Cost* cost = room->add_room_cost();
        cost->set_cost_id(1001);
        cost->set_cost_num(10);
        for (std::uint32_t r = 0; r < 3; ++r) {
            Reward* reward = room->add_room_reward();
            // The first two rewards are CUR with ids 1002 and 1003; the third is ITEM with an id
            // that follows the room, such as 40005 for i = 5. Their amounts are 50, 100 and 150.
            reward->set_reward_type(r == 2 ? ITEM : CUR);
            reward->set_reward_id(r == 2 ? 40000 + i : 1002 + r);
            reward->set_reward_num(50 * (r + 1));
        }
        room->add_room_reward4()->set_reward_num(100);
        room->add_room_reward5()->set_reward_num(200);
        room->set_room_act_type(i % 3 == 0 ? "1" : "0");
        room->set_room_level(1 + i / 10);
        // The ULL suffix carries the product in 64 bits. In a 32-bit int, 86400000 * i would
        // overflow from i = 25.
        room->set_close_time(1700000000000ULL + 86400000ULL * i);
        room->set_thumbnail_full_url("rooms/thumb/room_" + id + ".png");
        room->set_resource_full_url("rooms/res/room_" + id + ".ab");
        room->set_resource_md5("0123456789abcdef0123456789abcdef");
    }
    return list;
}

template <class M>
void Serialise(benchmark::State& state, const M& message) {
    // Holds the size of the last encoding past the end of the loop. The message is const, so one
    // size times the iteration count gives the total.
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string wire = MessageWriter::Serialize(message);
        bytes = wire.size();
        benchmark::DoNotOptimize(wire.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

template <class M>
void Parse(benchmark::State& state, const M& message) {
    const std::string wire = MessageWriter::Serialize(message);
    for (auto _ : state) {
        // A new message each time keeps allocation and destruction inside the measurement; a
        // reused one could keep memory from the previous parse.
        M parsed;
        const bool ok = parsed.ParseFromString(wire);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}

void Copy(benchmark::State& state, const google::protobuf::Message& message) {
    const std::string wire = MessageWriter::Serialize(message);
    for (auto _ : state) {
        // Allocating and zero-filling the vector is timed along with the memcpy.
        std::vector<char> copy(wire.size());
        std::memcpy(copy.data(), wire.data(), wire.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as observed, so it cannot drop the memcpy as a
        // dead store.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * wire.size()));
}

const Bag& LargeBag() {
    // The static is built on the first call, while the caller evaluates its argument and before
    // any timed loop starts. Later benchmarks reuse the same object.
    static const Bag bag = MakeBag(2000);
    return bag;
}

const SListRoom& LargeRoomList() {
    static const SListRoom list = MakeRoomList(200);
    return list;
}

void BM_SerialiseBag2000(benchmark::State& state) {
    Serialise(state, LargeBag());
}
void BM_ParseBag2000(benchmark::State& state) {
    Parse(state, LargeBag());
}
void BM_CopyBag2000Bytes(benchmark::State& state) {
    Copy(state, LargeBag());
}
void BM_SerialiseRoomList200(benchmark::State& state) {
    Serialise(state, LargeRoomList());
}
void BM_ParseRoomList200(benchmark::State& state) {
    Parse(state, LargeRoomList());
}
void BM_CopyRoomList200Bytes(benchmark::State& state) {
    Copy(state, LargeRoomList());
}

BENCHMARK(BM_SerialiseBag2000);
BENCHMARK(BM_ParseBag2000);
BENCHMARK(BM_CopyBag2000Bytes);
BENCHMARK(BM_SerialiseRoomList200);
BENCHMARK(BM_ParseRoomList200);
BENCHMARK(BM_CopyRoomList200Bytes);

}  // namespace

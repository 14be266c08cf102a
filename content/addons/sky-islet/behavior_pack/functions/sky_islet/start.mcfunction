# Builds the starting islet around the caller, high above the ground.
tp @s ~ 200 ~
fill ~-3 196 ~-3 ~3 196 ~3 dirt
fill ~-3 197 ~-3 ~3 197 ~3 grass
fill ~-1 195 ~-1 ~1 195 ~1 dirt
setblock ~ 194 ~ bedrock
setblock ~2 198 ~2 sapling
setblock ~-2 198 ~-2 chest
setblock ~-3 198 ~3 water
give @s bone_meal 4
give @s ice 2
give @s lava_bucket 1
tellraw @s {"rawtext":[{"text":"Sky Islet: grow it block by block. Good luck!"}]}

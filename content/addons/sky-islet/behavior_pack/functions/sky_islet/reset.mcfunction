# Clears the islet's neighbourhood and builds it again.
fill ~-8 190 ~-8 ~8 205 ~8 air
function sky_islet/start
